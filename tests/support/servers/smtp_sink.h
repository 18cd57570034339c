#pragma once
// A real SMTP server (aiosmtpd) on loopback that keeps every mail it accepts;
// with options it offers STARTTLS or speaks TLS at once, takes mail only
// after a log-in, and refuses some recipients.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

struct ReceivedMail {
    std::string sender;                   // the MAIL FROM address
    std::vector<std::string> recipients;  // the RCPT TO addresses
    std::string data;                     // the DATA text, dots unstuffed
};

struct SmtpSinkOptions {
    enum class Tls { None, StartTls, Implicit } tls = Tls::None;
    std::string certificateFile, keyFile;
    std::string user, password;  // no user: no log-in asked for
    // RCPT TO of these addresses gets this reply, "550 5.1.1 No such user" say.
    std::vector<std::pair<std::string, std::string>> refusedRecipients;
};

class SmtpSink {
public:
    explicit SmtpSink(const SmtpSinkOptions& options = {});
    ~SmtpSink();

    int port() const { return port_; }
    // Every mail accepted so far, in the order of arrival.
    std::vector<ReceivedMail> received() const;
    // True as soon as at least `count` mails have arrived; false after `timeout`.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout) const;
    // The AUTH attempts so far, "OK user" or "BAD user" each.
    std::vector<std::string> logIns() const;

private:
    std::size_t receivedCount() const;

    TempDir dir_{"prv-smtp"};
    std::unique_ptr<ScriptServer> server_;
    int port_ = 0;
};

}  // namespace prv::test
