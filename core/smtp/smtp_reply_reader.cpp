/*
 * Gathers packets in one buffer until the line that ends a reply has arrived, then hands the reply
 * out and starts afresh. Once append() has returned Whole, further packets are not stored until
 * take() or clear() has been called.
 */
#include "core/smtp/smtp_reply_reader.h"

#include <algorithm>

namespace prv {
namespace {

bool continuesReply(std::string_view line) {
    return line.size() >= 4 && line[3] == '-' &&
           std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

SmtpReplyReader::Status SmtpReplyReader::append(std::string_view packet) {
    if (whole_) return Status::Whole;
    bytes_.append(packet);
    if (bytes_.size() > maxReply_) return Status::TooLong;
    while (const std::optional<std::string_view> line = lines_.next(bytes_)) {
        if (continuesReply(*line)) continue;
        whole_ = true;
        return Status::Whole;
    }
    return Status::NeedMore;
}

std::string SmtpReplyReader::take() {
    std::string reply = std::move(bytes_);
    // Cuts off what came after the last line; without a whole reply the result is empty.
    reply.resize(whole_ ? lines_.consumed() : 0);
    clear();
    return reply;
}

void SmtpReplyReader::clear() {
    bytes_.clear();
    lines_.reset();
    whole_ = false;
}

}  // namespace prv
