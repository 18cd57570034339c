// Whatever a POP3 server sends, and however it splits it, the session must
// not crash, must send only well-formed command lines, and must say nothing
// more once it has handed the connection back.
//
// Input: one settings byte, then events. An event byte 0 is a time-out
// abort, 1 the connection closing, 255 followed by r and a packet event a
// long reply: the packet repeated (r + 1) x 64 times, fed at once (a reply
// over its limit, an endless LIST); other n >= 2 a packet of the n - 1 bytes
// that follow. The session's limits are small, so that a long reply is a few
// kilobytes and a run tries thousands of inputs a second. What the session
// holds of an unfinished reply stays within its bounds. When a session ends,
// the next mailbox (the other of two) begins, with the store of the last
// check as the previous store.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/pop3/pop3_session.h"
#include "core/ports/translator.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

class RecordingChannel : public prv::SessionChannel {
public:
    bool sendLine(std::string_view line) override {
        require(open);  // nothing is said on a closed connection
        require(!handedBack);
        require(prv::isSingleLine(line));
        require(line.size() < 600);
        ++sent;
        return true;
    }
    bool sendSecretLine(std::string_view line) override { return sendLine(line); }
    void sendRaw(std::string_view) override {}
    void connectTo(const std::string&, int) override { open = true; }
    void startTls() override {}
    void closeNow() override { open = false; }
    void closeOrderly() override { open = false; }
    bool isOpen() const override { return open; }
    void startNextMailbox() override {
        require(!handedBack);  // the walk goes on once per session
        handedBack = true;
    }

    bool open = true;
    bool handedBack = false;
    int sent = 0;
};

constexpr prv::ReplyLimits kLimits{512, 4 * 1024};
// Enough to pass every bound of a reply, and of a few replies in an input.
constexpr std::size_t kLongReply = 4 * kLimits.multiLine;
constexpr std::size_t kRepeatBudget = 4 * kLongReply;

void configure(prv::SettingsModel& model, std::uint8_t bits) {
    prv::SettingsRecord& s = model.settings;
    s.bGetHeaders = (bits & 0x01) ? 0 : 1;
    s.bShowDeleted = (bits & 0x02) ? 1 : 0;
    s.bEmailRejection = (bits & 0x04) ? 1 : 0;
    s.bAutoRespond = 1;
    s.bImportant = (bits & 0x08) ? 1 : 0;
    s.bRejectMailWithoutSender = (bits & 0x10) ? 1 : 0;
    s.bShowSize = (bits & 0x20) ? 1 : 0;
    s.iShowLines = (bits >> 6) & 0x03;
    s.bShowTo = s.bShowFrom = s.bShowDate = s.bShowSubject = 1;
    model.rejectFromList = {"spam", " "};
    model.rejectSubjectList = {"offer"};
    model.importantFromList = {"boss"};
    model.rejectReplyText = "Subject: refused\r\n\r\nNo.\r\n";
    for (char kind : {prv::kind::Pop3, prv::kind::Apop}) {
        prv::MailboxRecord& mb = model.mailboxes.emplace_back();
        mb.sName = kind == prv::kind::Apop ? "Apop" : "Plain";
        mb.cKind = kind;
        mb.sUser = "bob";
        mb.sPass = "secret";
        mb.iMsgCount = 3;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    prv::SettingsModel model;
    configure(model, data[0]);
    prv::CheckTally tally;
    prv::HeaderStore current;
    prv::HeaderStore previous;
    previous.append("0-! 10?From:\t a@xDate:\t Mon");
    previous.append("1-! 20?");
    prv::HeaderLines lines;
    prv::ReplyQueue replies;
    prv::ProtocolLog log;
    prv::IdentityTranslator tr;
    prv::SessionEnv env{model, tally, current, previous, lines, replies, log, tr};

    RecordingChannel channel;
    prv::Pop3Session session(env, channel, kLimits);
    int mailbox = 0;
    lines.post("Plain  ( Logging in... )", prv::mailboxLineCode(mailbox));
    session.begin(mailbox);

    std::size_t pos = 1;
    std::size_t repeatBudget = kRepeatBudget;
    std::string longReply;
    while (pos < size) {
        const std::uint8_t event = data[pos++];
        if (event == 0) {
            session.abort({prv::SessionEndReason::TimedOut, "TimeOut in server response."});
        } else if (event == 1) {
            channel.open = false;
            session.sessionClosed();
        } else {
            std::size_t times = 1;
            std::size_t length = event - 1;
            if (event == 255 && pos + 1 < size) {
                times = (std::size_t{data[pos]} + 1) * 64;
                length = std::max<std::size_t>(data[pos + 1], 2) - 1;
                pos += 2;
            }
            length = std::min(length, size - pos);
            const std::string_view packet(reinterpret_cast<const char*>(data + pos), length);
            pos += length;
            const std::size_t most = std::min(kLongReply, repeatBudget) / std::max<std::size_t>(length, 1);
            times = std::max<std::size_t>(1, std::min(times, most));
            repeatBudget -= std::min(repeatBudget, (times - 1) * length);
            longReply.clear();
            for (std::size_t i = 0; i < times; ++i) longReply.append(packet);
            if (!channel.handedBack) session.receive(longReply);
            require(session.bufferedBytes() <= kLimits.line + kLimits.multiLine + 256);
        }
        if (channel.handedBack) {
            // The next mailbox of a new check.
            previous = current;
            current.clear();
            mailbox = 1 - mailbox;
            channel = RecordingChannel{};
            lines.post("  ( Logging in... )", prv::mailboxLineCode(mailbox));
            session.begin(mailbox);
        }
    }
    for (const std::string& recipient : replies.recipients) require(prv::isSingleLine(recipient));
    return 0;
}
