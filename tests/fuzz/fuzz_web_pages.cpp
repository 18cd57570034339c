// Whatever the web servers send, and however they split it, the web session
// and both page readers must not crash, must put nothing from a page into a
// request line or header that could end it, must open a bounded number of
// connections, and must hand the walk on exactly once per mailbox.
//
// Input: one settings byte, then events. An event byte 0 is a time-out
// abort, 1 the connection closing, 2 the connection coming up, n >= 3 a
// packet of the n - 2 bytes that follow. As on the real socket, a connection
// comes up only after it was opened, and data and the close come only on an
// open one. When a session ends, the next mailbox (the other service) begins.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ports/translator.h"
#include "webmail/mailboxes/web_mailboxes.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

bool isRequestLine(std::string_view line) {
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

class RecordingChannel : public prv::SessionChannel {
public:
    bool sendLine(std::string_view line) override {
        require(open && !handedBack);
        require(isRequestLine(line));
        return true;
    }
    // A POST: every line of its head must be whole.
    void sendRaw(std::string_view bytes) override {
        require(open && !handedBack);
        const std::size_t headEnd = bytes.find("\r\n\r\n");
        require(headEnd != std::string_view::npos);
        std::string_view head = bytes.substr(0, headEnd);
        while (!head.empty()) {
            const std::size_t end = head.find("\r\n");
            require(isRequestLine(head.substr(0, end)));
            head.remove_prefix(end == std::string_view::npos ? head.size() : end + 2);
        }
    }
    bool sendSecretLine(std::string_view line) override { return sendLine(line); }
    void startTls() override {}
    void connectTo(const std::string& host, int) override {
        require(!handedBack);
        require(isRequestLine(host) && !host.empty());
        ++connections;
        require(connections <= 12);
        open = connecting = true;
    }
    void closeNow() override { open = connecting = false; }
    void closeOrderly() override { open = connecting = false; }
    bool isOpen() const override { return open; }
    void startNextMailbox() override {
        require(!handedBack);
        handedBack = true;
    }

    bool open = false;
    bool connecting = false;  // opened, not yet come up
    bool handedBack = false;
    int connections = 0;
};

void configure(prv::SettingsModel& model, std::uint8_t bits) {
    prv::SettingsRecord& s = model.settings;
    s.bGetHeaders = (bits & 0x01) ? 0 : 1;
    s.bShowDeleted = (bits & 0x02) ? 1 : 0;
    s.bImportant = (bits & 0x04) ? 1 : 0;
    s.bShowSize = (bits & 0x08) ? 1 : 0;
    s.bShowTo = s.bShowFrom = s.bShowDate = s.bShowSubject = 1;
    model.importantFromList = {"boss"};
    for (char kind : {prv::kind::Hotmail, prv::kind::Yahoo}) {
        prv::MailboxRecord& mb = model.mailboxes.emplace_back();
        mb.sName = kind == prv::kind::Hotmail ? "Hot" : "Yah";
        mb.cKind = kind;
        mb.sUser = "jo";
        mb.sPass = "p&w";
        mb.iMsgCount = 2;
        if (bits & 0x10) mb.sServer = "proxy.example:3128";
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
    previous.append("0-! /getmsg?msg=1?From:\tAnnDate:\tMon");
    prv::HeaderLines lines;
    prv::ReplyQueue replies;
    prv::ProtocolLog log;
    prv::IdentityTranslator tr;
    prv::SessionEnv env{model, tally, current, previous, lines, replies, log, tr};
    prv::ProgramOptions options;
    prv::WebMailboxes web(options);

    RecordingChannel channel;
    int mailbox = (data[0] & 0x20) ? 1 : 0;
    lines.post("Box  ( Logging in... )", prv::mailboxLineCode(mailbox));
    web.session().start(mailbox, env, channel);

    std::size_t pos = 1;
    while (pos < size) {
        const std::uint8_t event = data[pos++];
        if (event == 0) {
            web.session().abort({prv::SessionEndReason::TimedOut, "TimeOut in server response."});
        } else if (event == 1) {
            if (channel.open && !channel.connecting) {
                channel.open = false;
                web.session().onClosed();
            }
        } else if (event == 2) {
            if (channel.connecting) {
                channel.connecting = false;
                web.session().onConnected();
            }
        } else {
            const std::size_t length = std::min<std::size_t>(event - 2, size - pos);
            if (channel.open && !channel.connecting) {
                web.session().receive(std::string_view(reinterpret_cast<const char*>(data + pos), length));
            }
            pos += length;
        }
        if (channel.handedBack) {
            previous = current;
            current.clear();
            mailbox = 1 - mailbox;
            channel = RecordingChannel{};
            lines.post("Box  ( Logging in... )", prv::mailboxLineCode(mailbox));
            web.session().start(mailbox, env, channel);
        }
    }
    return 0;
}
