#pragma once
// The lines of one mail as they follow "354". Every mail the program sends
// (an automatic reply, the e-mail notification, the mail to the author) has
// the same header: To, From, Date, Message-ID, the MIME lines naming the
// text's charset and transfer encoding, an automatic reply's own header
// lines, and the text's "Subject:" line (in encoded words when it is not
// ASCII); then an empty line, the body, the facts added to mail for the
// author, and the end mark.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

// Added below the text of mail to the support address.
struct AuthorFacts {
    std::string osText;  // "OS: "
    std::string date;    // "Date: ", as "yy-mm-dd"
};

// What makes each mail's header its own.
struct MailStamp {
    std::string date;       // RFC 5322 date-time
    std::string messageId;  // "<...>"
};

struct ComposedMail {
    // Each line without its CR LF. A line that begins with "." gets a second
    // one (RFC 5321 4.5.2), so that no line of the text can end the mail
    // early. The mail ends with an empty line and ".".
    std::vector<std::string> lines;
    // The body is sent as 8-bit text: MAIL FROM says BODY=8BITMIME.
    bool eightBit = false;
};

// The text is cut at its CR LFs; what follows the last one is not part of
// the mail. A first line "Subject:" is the subject, and one empty line after
// it ends the header. The body goes as it is when it is ASCII, as 8-bit text
// when the server takes it (RFC 6152), else quoted-printable; so does a body
// with a line too long for SMTP (RFC 5321 4.5.3.1.6).
ComposedMail composeMail(std::string_view recipient, std::string_view sender, std::string_view text,
                         const MailStamp& stamp, std::string_view ownHeaders,
                         const std::optional<AuthorFacts>& author, bool serverTakes8Bit);

// "Thu, 31 Dec 2026 12:40:05 +0100" for a local time and its offset from UTC.
std::string formatMailDate(double localDateTime, int utcOffsetMinutes);

// The value of the text's first line when it is a "Subject:" line, blanks
// trimmed; empty otherwise.
std::string subjectOf(std::string_view text);

}  // namespace prv
