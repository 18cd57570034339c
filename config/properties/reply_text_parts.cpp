#include "config/properties/reply_text_parts.h"

namespace prv {

namespace {
constexpr std::size_t kSubjectStart = 9;  // "Subject: "
}

ReplyTextParts splitReplyText(std::string_view text) {
    ReplyTextParts parts;
    const std::size_t cr = text.find('\r');
    const std::size_t lineEnd = cr == std::string_view::npos ? text.size() : cr;
    if (lineEnd > kSubjectStart) parts.subject = std::string(text.substr(kSubjectStart, lineEnd - kSubjectStart));
    if (cr != std::string_view::npos) {
        std::size_t bodyStart = cr + 1;
        if (bodyStart < text.size() && text[bodyStart] == '\n') ++bodyStart;
        parts.body = std::string(text.substr(bodyStart));
    }
    return parts;
}

std::string joinReplyText(std::string_view subject, std::string_view body) {
    std::string text = "Subject: ";
    text += subject;
    text += "\r\n";
    text += body;
    return text;
}

}  // namespace prv
