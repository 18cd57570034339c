// Whatever an IMAP server sends, and however it splits it, the session must
// not crash, must send only well-formed command lines, must end exactly once
// and say nothing after, and must hold no more than its bounds.
//
// Input: one settings byte, then events. An event byte 0 is an abort, 1 the
// connection closing, 2 TLS coming up, 3 TLS failing, 4 the watch renewed,
// 5 the watch stopped, 255 followed by r and a packet event the packet fed
// (r + 1) x 16 times (an endless stream), other n >= 6 a packet of the n - 5
// bytes that follow. Settings bit 0x20 asks for a watch (IDLE) instead of a
// check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/imap/imap_session.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// Small bounds, so that inputs reach them.
constexpr prv::ImapLimits kLimits{4096, 2048, 8192, 64, 100};

class RecordingChannel : public prv::SessionChannel {
public:
    bool sendLine(std::string_view line) override {
        require(open && !ended);
        require(prv::isSingleLine(line));
        return true;
    }
    bool sendSecretLine(std::string_view line) override { return sendLine(line); }
    void sendRaw(std::string_view) override { require(false); }
    void connectTo(const std::string&, int) override { require(false); }
    void startTls() override {
        require(open && !ended);
        ++tlsStarts;
    }
    void closeNow() override { open = false; }
    void closeOrderly() override { open = false; }
    bool isOpen() const override { return open; }
    void startNextMailbox() override { require(false); }

    bool open = true;
    bool ended = false;
    int tlsStarts = 0;
};

class Events : public prv::ImapSessionEvents {
public:
    Events(RecordingChannel& channel, std::uint8_t bits) : channel_(channel), bits_(bits) {}

    std::vector<std::size_t> foldersToCheck(const std::vector<prv::ImapFolderInfo>& folders) override {
        require(!channel_.ended);
        require(folders.size() <= kLimits.folders);
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < folders.size() && i < 8; ++i) {
            require(folders[i].name.size() <= prv::kMaxImapFolderName);
            out.push_back(i);
        }
        if (bits_ & 0x40) out.push_back(folders.size() + 3);  // not in the listing
        return out;
    }
    prv::ImapVerdict message(const prv::ImapMessageFacts& facts) override {
        require(!channel_.ended);
        require(facts.uid != 0);
        require(facts.header.size() <= kLimits.literal);
        ++messages_;
        if ((bits_ & 0x80) && messages_ > 5) return prv::ImapVerdict::Stop;
        return facts.uid % 3 == 0 ? prv::ImapVerdict::Remove : prv::ImapVerdict::Keep;
    }
    void folderChecked(std::size_t, std::size_t, const std::vector<std::uint32_t>& removed,
                       const std::vector<std::uint32_t>& kept) override {
        require(!channel_.ended);
        for (std::uint32_t uid : removed) require(uid % 3 == 0);
        for (std::uint32_t uid : kept) require(uid % 3 == 0);
    }
    void ended(const prv::ImapEnd&) override {
        require(!channel_.ended);
        channel_.ended = true;
    }
    void newMail(std::size_t folder) override {
        require(!channel_.ended);
        require(folder < kLimits.folders);
    }

private:
    RecordingChannel& channel_;
    std::uint8_t bits_;
    int messages_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t bits = data[0];
    RecordingChannel channel;
    Events events(channel, bits);
    prv::ImapSession session(channel, events, kLimits);
    static constexpr prv::ConnectionSecurity kSecurity[] = {
        prv::ConnectionSecurity::None, prv::ConnectionSecurity::StartTls, prv::ConnectionSecurity::Automatic,
        prv::ConnectionSecurity::Tls};
    session.begin({kSecurity[bits & 0x03], "bob", (bits & 0x04) ? "se\"c\\ret" : "secret",
                   (bits & 0x08) == 0, (bits & 0x10) ? 64u : 0u, (bits & 0x20) != 0});

    std::size_t pos = 1;
    std::size_t repeatBudget = 256 * 1024;
    while (pos < size) {
        const std::uint8_t event = data[pos++];
        if (event == 0) {
            session.abort();
        } else if (event == 1) {
            channel.open = false;
            session.closed();
        } else if (event == 2) {
            session.tlsStarted();
        } else if (event == 3) {
            session.tlsFailed({});
        } else if (event == 4) {
            session.renewIdle();
        } else if (event == 5) {
            session.stopIdle();
        } else {
            std::size_t times = 1;
            std::size_t length = event - 5;
            if (event == 255 && pos + 1 < size) {
                times = (std::size_t{data[pos]} + 1) * 16;
                length = std::max<std::size_t>(data[pos + 1], 6) - 5;
                pos += 2;
            }
            length = std::min(length, size - pos);
            times = std::max<std::size_t>(1, std::min(times, repeatBudget / std::max<std::size_t>(length, 1)));
            repeatBudget -= std::min(repeatBudget, (times - 1) * length);
            const std::string_view packet(reinterpret_cast<const char*>(data + pos), length);
            for (std::size_t i = 0; i < times && session.running(); ++i) {
                session.receive(packet);
                require(session.bufferedBytes() <= 2 * (kLimits.response + length));
            }
            pos += length;
        }
        require(session.running() != channel.ended);
    }
    return 0;
}
