// A server that answers every command in full, however the link cuts its
// replies into packets, gets the same check as one whose replies arrive
// whole: the session never waits on a reply it already holds.
//
// Input: one byte choosing the server's capabilities and the settings, then
// the packet sizes (a byte each, 1 to 256); past the input, packets are whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/pop3/pop3_session.h"
#include "core/ports/translator.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

std::string replyTo(std::string_view command, std::uint8_t bits) {
    if (command == "CAPA") {
        std::string capa = "+OK\r\nUSER\r\n";
        if (bits & 0x01) capa += "PIPELINING\r\n";
        if (bits & 0x02) capa += "UIDL\r\n";
        return capa + ".\r\n";
    }
    if (command == "STAT") return "+OK 3 600\r\n";
    if (command == "LIST") return "+OK 3 messages\r\n1 100\r\n2 200\r\n3 300\r\n.\r\n";
    if (command == "UIDL") return "+OK\r\n1 a1\r\n2 b2\r\n3 c3\r\n.\r\n";
    if (command.starts_with("TOP ")) {
        const std::string n(command.substr(4, 1));
        return "+OK\r\nFrom: sender" + n + "@example.org\r\nSubject: offer " + n +
               "\r\n\r\nbody " + n + "\r\n.\r\n";
    }
    if (command == "QUIT") return "+OK bye\r\n";
    return "+OK\r\n";  // USER, PASS, DELE
}

class ScriptedServer : public prv::SessionChannel {
public:
    explicit ScriptedServer(std::uint8_t bits) : bits_(bits) {}
    bool sendLine(std::string_view line) override {
        require(prv::isSingleLine(line));
        pending += replyTo(line, bits_);
        if (line == "QUIT") quitSent = true;
        return true;
    }
    bool sendSecretLine(std::string_view line) override { return sendLine(line); }
    void sendRaw(std::string_view) override {}
    void connectTo(const std::string&, int) override {}
    void startTls() override {}
    void closeNow() override { open = false; }
    void closeOrderly() override {
        open = false;
        closing = true;
    }
    bool isOpen() const override { return open; }
    void startNextMailbox() override { handedBack = true; }

    std::string pending = "+OK POP3 ready\r\n";
    bool open = true;
    bool closing = false;
    bool quitSent = false;
    bool handedBack = false;

private:
    std::uint8_t bits_;
};

// The lines the check posted; the packets are cut at `sizes` (empty: whole).
std::vector<std::string> check(std::uint8_t bits, const std::uint8_t* sizes, std::size_t count) {
    prv::SettingsModel model;
    prv::SettingsRecord& s = model.settings;
    s.bGetHeaders = 1;
    s.bShowTo = s.bShowFrom = s.bShowDate = s.bShowSubject = 1;
    s.bShowDeleted = (bits & 0x04) ? 1 : 0;
    s.bEmailRejection = (bits & 0x08) ? 1 : 0;
    s.iShowLines = (bits >> 4) & 0x03;
    model.rejectSubjectList = {"offer 2"};
    prv::MailboxRecord& mb = model.mailboxes.emplace_back();
    mb.sName = "Plain";
    mb.cKind = prv::kind::Pop3;
    mb.sUser = "bob";
    mb.sPass = "secret";
    prv::CheckTally tally;
    prv::HeaderStore current;
    prv::HeaderStore previous;
    prv::HeaderLines lines;
    prv::ReplyQueue replies;
    prv::ProtocolLog log;
    prv::IdentityTranslator tr;
    prv::SessionEnv env{model, tally, current, previous, lines, replies, log, tr};

    ScriptedServer server(bits);
    prv::Pop3Session session(env, server);
    lines.post("Plain  ( Logging in... )", prv::mailboxLineCode(0));
    session.begin(0);
    std::size_t next = 0;
    while (!server.pending.empty()) {
        const std::size_t size = next < count ? std::size_t{sizes[next++]} + 1 : server.pending.size();
        const std::string packet = server.pending.substr(0, size);
        server.pending.erase(0, packet.size());
        session.receive(packet);
    }
    if (server.closing) session.sessionClosed();
    // Every reply is in: a session still waiting waits for nothing.
    require(server.quitSent && server.handedBack);
    return lines.texts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    require(check(data[0], data + 1, size - 1) == check(data[0], nullptr, 0));
    return 0;
}
