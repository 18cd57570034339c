#include "core/session/check_tally.h"

#include "core/session/session_channel.h"

namespace prv {

namespace {

template <typename T>
void eraseAt(std::vector<T>& list, std::size_t i) {
    if (i < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

bool ReplyQueue::add(std::string recipient, std::string text, std::string headers) {
    // The recipient goes into "RCPT TO:" and "To:"; the text is sent as the
    // message data, where only a NUL could not travel.
    if (!isSingleLine(recipient) || size() >= kMaxMails) return false;
    if (text.find('\0') != std::string::npos || headers.find('\0') != std::string::npos) return false;
    // Lists filled by hand (in tests) may lack the optional parts.
    replyHeaders.resize(size());
    firstTried.resize(size());
    recipients.push_back(std::move(recipient));
    texts.push_back(std::move(text));
    replyHeaders.push_back(std::move(headers));
    firstTried.push_back(0.0);
    return true;
}

void ReplyQueue::erase(std::size_t i) {
    if (i >= size()) return;
    eraseAt(recipients, i);
    eraseAt(texts, i);
    eraseAt(replyHeaders, i);
    eraseAt(firstTried, i);
}

std::string_view ReplyQueue::headersAt(std::size_t i) const {
    return i < replyHeaders.size() && i < size() ? std::string_view(replyHeaders[i]) : std::string_view();
}

double ReplyQueue::firstTriedAt(std::size_t i) const {
    return i < firstTried.size() && i < size() ? firstTried[i] : 0.0;
}

void ReplyQueue::setFirstTried(std::size_t i, double when) {
    if (i >= size()) return;
    if (firstTried.size() < size()) firstTried.resize(size());
    firstTried[i] = when;
}

void ReplyQueue::dropMail() {
    recipients.clear();
    texts.clear();
    replyHeaders.clear();
    firstTried.clear();
}

}  // namespace prv
