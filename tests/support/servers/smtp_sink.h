#pragma once
// A real SMTP server (aiosmtpd) on loopback that keeps every mail it accepts.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

struct ReceivedMail {
    std::string sender;                   // the MAIL FROM address
    std::vector<std::string> recipients;  // the RCPT TO addresses
    std::string data;                     // the DATA text, dots unstuffed
};

class SmtpSink {
public:
    SmtpSink();
    ~SmtpSink();

    int port() const { return port_; }
    // Every mail accepted so far, in the order of arrival.
    std::vector<ReceivedMail> received() const;
    // True as soon as at least `count` mails have arrived; false after `timeout`.
    bool waitFor(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    std::size_t receivedCount() const;

    TempDir dir_{"prv-smtp"};
    std::unique_ptr<ScriptServer> server_;
    int port_ = 0;
};

}  // namespace prv::test
