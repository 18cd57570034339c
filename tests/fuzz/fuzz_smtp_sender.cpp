// Whatever an SMTP server sends, and however it splits it, the sender must
// not crash, must send only single command lines, and must hold no more of
// an unfinished reply than its bound.
//
// Input: events. An event byte 0 is a time-out, 255 followed by r and a
// packet event a long reply: the packet repeated (r + 1) x 64 times, fed at
// once (an endless reply line or multi-line reply); other n >= 1 a packet of
// the n bytes that follow. The sender's reply limit is small, so that a long
// reply is a few kilobytes and a run tries thousands of inputs a second.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ports/clock.h"
#include "core/ports/program_options.h"
#include "core/ports/system_info.h"
#include "core/session/check_tally.h"
#include "core/session/reply_buffer.h"
#include "core/session/session_channel.h"
#include "core/settings/records.h"
#include "core/smtp/smtp_sender.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

class CheckingChannel : public prv::SessionChannel {
public:
    bool sendLine(std::string_view line) override {
        require(prv::isSingleLine(line));
        return true;
    }
    bool sendSecretLine(std::string_view line) override { return sendLine(line); }
    void sendRaw(std::string_view) override {}
    void connectTo(const std::string&, int) override {}
    void startTls() override {}
    void closeNow() override {}
    void closeOrderly() override {}
    bool isOpen() const override { return true; }
    void startNextMailbox() override {}
};

class FixedSystem : public prv::SystemInfo {
public:
    std::string localHostName() const override { return "desk.example"; }
    std::string versionText() const override { return "Linux"; }
};

constexpr prv::ReplyLimits kLimits{2048};
constexpr std::size_t kLongReply = 4 * kLimits.line;
constexpr std::size_t kRepeatBudget = 4 * kLongReply;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingChannel channel;
    prv::SettingsRecord settings{};
    settings.sEmailAddress = "me@home.example";
    prv::ReplyQueue queue;
    queue.add("bob@x.example", "Subject: No\r\n\r\n.leading dot\r\n");
    queue.add("Ann <ann@y.example>", "Subject: Again\r\n\r\nx\r\n");
    FixedSystem system;
    prv::ProgramOptions options;
    prv::ManualClock clock(0.0);
    prv::SmtpSender sender(channel, settings, queue, system, options, clock, kLimits);
    sender.begin();

    std::size_t pos = 0;
    std::size_t repeatBudget = kRepeatBudget;
    std::string longReply;
    while (pos < size) {
        const std::uint8_t event = data[pos++];
        if (event == 0) {
            sender.timeOut();
            continue;
        }
        std::size_t times = 1;
        std::size_t length = event;
        if (event == 255 && pos + 1 < size) {
            times = (std::size_t{data[pos]} + 1) * 64;
            length = std::max<std::size_t>(data[pos + 1], 1);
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
        sender.receive(longReply);
        require(sender.bufferedBytes() <= kLimits.line);
    }
    return 0;
}
