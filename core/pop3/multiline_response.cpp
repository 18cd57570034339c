#include "core/pop3/multiline_response.h"

#include <algorithm>

namespace prv {
namespace {
constexpr std::string_view kTerminator = "\r\n.\r\n";
}

bool MultiLineResponse::append(std::string_view part) {
    if (complete()) return true;
    if (cut_) return appendBeyondLimit(part);
    const std::size_t searchFrom =
        text_.size() >= kTerminator.size() - 1 ? text_.size() - (kTerminator.size() - 1) : 0;
    // A part is at most a reply line and a packet, so this stays near the limit.
    text_.append(part);
    const std::size_t at = text_.find(kTerminator, searchFrom);
    if (at != std::string::npos && at + kTerminator.size() <= limit_) {
        end_ = at + kTerminator.size();
        return true;
    }
    if (text_.size() <= limit_) return false;

    // Over the limit: keep the whole lines that fit and close them as a
    // response of their own, so that readers see a complete one.
    const bool ended = at != std::string::npos;
    tail_ = ended ? std::string() : text_.substr(text_.size() - (kTerminator.size() - 1));
    text_.resize(limit_);
    const std::size_t lastEnd = text_.rfind("\r\n");
    text_.resize(lastEnd == std::string::npos ? 0 : lastEnd + 2);
    cut_ = true;
    if (ended) closeCut();
    return complete();
}

bool MultiLineResponse::appendBeyondLimit(std::string_view part) {
    tail_.append(part);
    if (tail_.find(kTerminator) != std::string::npos) {
        closeCut();
        return true;
    }
    tail_.erase(0, tail_.size() - std::min(tail_.size(), kTerminator.size() - 1));
    return false;
}

void MultiLineResponse::closeCut() {
    text_.append(kTerminator.substr(2));
    end_ = text_.size();
    tail_.clear();
}

std::string_view MultiLineResponse::text() const {
    const std::string_view all(text_);
    return complete() ? all.substr(0, end_) : all;
}

void MultiLineResponse::clear() {
    // A long listing's room is given back; a TOP reply's is used again.
    if (text_.capacity() > kKeptRoom) {
        std::string().swap(text_);
    } else {
        text_.clear();
    }
    tail_.clear();
    end_ = std::string::npos;
    cut_ = false;
}

}  // namespace prv
