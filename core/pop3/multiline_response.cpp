#include "core/pop3/multiline_response.h"

namespace prv {
namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLastLine = ".";
}  // namespace

bool MultiLineResponse::append(std::string_view part) {
    if (complete_ || tooLong_) return complete_;
    seen_ += part.size();
    pending_.append(part);
    while (const std::optional<std::string_view> line = lines_.next(pending_)) {
        if (!statusRead_) {
            statusRead_ = true;
            text_.append(*line).append(kLineEnd);  // kept whatever the limit: readers skip it
            continue;
        }
        if (skippingLine_) {
            // The end of a line too long to keep: it counts, and is not the last.
            skippingLine_ = false;
            if (++listed_ > maxLines_) {
                tooLong_ = true;
                break;
            }
            continue;
        }
        if (*line == kLastLine) {
            // A cut response ends in the terminator as well, so that readers
            // see a complete one.
            if (text_.size() + kLastLine.size() + kLineEnd.size() > limit_) cut_ = true;
            text_.append(kLastLine).append(kLineEnd);
            complete_ = true;
            break;
        }
        if (++listed_ > maxLines_) {
            tooLong_ = true;
            break;
        }
        keep(*line);
    }
    // The bytes up to the end of the last line read, the "." line included.
    const std::size_t read = seen_ - (pending_.size() - lines_.consumed());
    if ((complete_ ? read : seen_) > maxBytes_) {
        tooLong_ = true;
        complete_ = false;
    }
    if (complete_ || tooLong_) {
        pending_.clear();
        lines_.reset();
    } else {
        pending_.erase(0, lines_.consumed());
        lines_.dropFront(lines_.consumed());
        // An unfinished line that can no longer be kept is not held either:
        // only its end is looked for (its last byte may be the CR).
        const std::size_t room = limit_ > text_.size() ? limit_ - text_.size() : 0;
        if (statusRead_ && pending_.size() > room + kLineEnd.size()) {
            cut_ = skippingLine_ = true;
            pending_.erase(0, pending_.size() - 1);
            lines_.reset();
        }
    }
    return complete_;
}

// Whole lines only, until the first that does not fit.
void MultiLineResponse::keep(std::string_view line) {
    if (!cut_ && text_.size() + line.size() + kLineEnd.size() <= limit_) {
        text_.append(line).append(kLineEnd);
        return;
    }
    cut_ = true;
}

void MultiLineResponse::clear() {
    // A long listing's room is given back; a TOP reply's is used again.
    if (text_.capacity() > kKeptRoom) {
        std::string().swap(text_);
    } else {
        text_.clear();
    }
    pending_.clear();
    lines_.reset();
    maxLines_ = maxBytes_ = kUnbounded;
    listed_ = seen_ = 0;
    statusRead_ = complete_ = cut_ = tooLong_ = skippingLine_ = false;
}

}  // namespace prv
