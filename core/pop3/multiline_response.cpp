#include "core/pop3/multiline_response.h"

namespace prv {
namespace {
constexpr std::string_view kTerminator = "\r\n.\r\n";
}

bool MultiLineResponse::append(std::string_view part) {
    if (complete()) return true;
    const std::size_t searchFrom =
        text_.size() >= kTerminator.size() - 1 ? text_.size() - (kTerminator.size() - 1) : 0;
    text_.append(part);
    const std::size_t at = text_.find(kTerminator, searchFrom);
    if (at != std::string::npos) end_ = at + kTerminator.size();
    return complete();
}

std::string_view MultiLineResponse::text() const {
    const std::string_view all(text_);
    return complete() ? all.substr(0, end_) : all;
}

void MultiLineResponse::clear() {
    text_.clear();
    end_ = std::string::npos;
}

}  // namespace prv
