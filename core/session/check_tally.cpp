#include "core/session/check_tally.h"

#include "core/session/session_channel.h"

namespace prv {

bool ReplyQueue::add(std::string recipient, std::string text, std::string headers) {
    // The recipient goes into "RCPT TO:" and "To:"; the text is sent as the
    // message data, where only a NUL could not travel.
    if (!isSingleLine(recipient)) return false;
    if (text.find('\0') != std::string::npos || headers.find('\0') != std::string::npos) return false;
    recipients.push_back(std::move(recipient));
    texts.push_back(std::move(text));
    replyHeaders.push_back(std::move(headers));
    return true;
}

void ReplyQueue::popFront() {
    if (empty()) return;
    if (replyHeaders.size() == recipients.size()) replyHeaders.erase(replyHeaders.begin());
    recipients.erase(recipients.begin());
    texts.erase(texts.begin());
}

std::string_view ReplyQueue::frontHeaders() const {
    if (empty() || replyHeaders.size() != recipients.size()) return {};
    return replyHeaders.front();
}

void ReplyQueue::dropMail() {
    recipients.clear();
    texts.clear();
    replyHeaders.clear();
}

}  // namespace prv
