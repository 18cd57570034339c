#pragma once
// What an Exchange check hands the error report: its connection, if it had
// one, is closed by the time it reports, so nothing is sent or closed again;
// the log names the connection's number.
#include <string>
#include <string_view>

#include "core/session/session_channel.h"

namespace prv {

class ClosedChannel final : public SessionChannel {
public:
    explicit ClosedChannel(int socketNumber = 0) : socketNumber_(socketNumber) {}
    bool sendLine(std::string_view) override { return false; }
    bool sendSecretLine(std::string_view) override { return false; }
    void sendRaw(std::string_view) override {}
    void connectTo(const std::string&, int) override {}
    void startTls() override {}
    void closeNow() override {}
    void closeOrderly() override {}
    bool isOpen() const override { return false; }
    void startNextMailbox() override {}
    int socketNumber() const override { return socketNumber_; }

private:
    int socketNumber_;
};

}  // namespace prv
