#include "core/session/check_tally.h"

#include "core/session/session_channel.h"

namespace prv {

bool ReplyQueue::add(std::string recipient, std::string text) {
    // The recipient goes into "RCPT TO:" and "To:"; the text is sent as the
    // message data, where only a NUL could not travel.
    if (!isSingleLine(recipient)) return false;
    if (text.find('\0') != std::string::npos) return false;
    recipients.push_back(std::move(recipient));
    texts.push_back(std::move(text));
    return true;
}

void ReplyQueue::popFront() {
    if (empty()) return;
    recipients.erase(recipients.begin());
    texts.erase(texts.begin());
}

}  // namespace prv
