#pragma once
// The automatic reply as the page "Reject Mail" edits it: the subject from
// its first line "Subject: ..." and the body after that line.
#include <string>
#include <string_view>

namespace prv {

struct ReplyTextParts {
    std::string subject;
    std::string body;  // lines end in CR LF, as stored
};

// The subject is the first line from its 10th character (after
// "Subject: "); the body is everything after the first CR LF. A text
// without a line end is all subject.
ReplyTextParts splitReplyText(std::string_view text);

// "Subject: " + subject + CR LF + body. The header name stays English: it
// is the reply's own header line.
std::string joinReplyText(std::string_view subject, std::string_view body);

}  // namespace prv
