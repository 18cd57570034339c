/*
 * Builds a whole mail as a list of lines, from the text, the stamp and what the server can take.
 * The text is cut into lines, its subject is split off, and the charset and transfer encoding are
 * settled from the finished body before the header that names them is written. Header and body
 * lines then go through one helper that guards a leading dot, while the end mark is added without
 * it.
 */
#include "core/smtp/smtp_message.h"

#include <algorithm>
#include <cstdio>

#include "core/base/date_time.h"
#include "core/smtp/mail_encoding.h"
#include "core/text/text_match.h"

namespace prv {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxTextLine = 998;  // octets, without CR LF

void addContentLine(std::vector<std::string>& lines, std::string_view line) {
    // The reference holds only until the vector grows again, so the line is completed here at
    // once.
    std::string& added = lines.emplace_back();
    if (line.starts_with('.')) added.push_back('.');
    added.append(line);
}

std::vector<std::string> textLines(std::string_view text) {
    std::vector<std::string> lines;
    // Text after the last CR LF is dropped: "a\r\nb" gives only "a", and a text without CR LF
    // gives no lines.
    for (std::size_t end = text.find(kLineEnd); end != std::string_view::npos; end = text.find(kLineEnd)) {
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + kLineEnd.size());
    }
    return lines;
}

// substr stops at the end of a short line, so the comparison needs no length check of its own.
bool isSubjectLine(std::string_view line) { return equalsNoCase(line.substr(0, 8), "Subject:"); }

void addSubject(std::vector<std::string>& lines, std::string_view line) {
    // Callers must have checked the line with isSubjectLine, since 8 is the length of "Subject:"
    // and substr throws on a shorter line.
    std::string_view value = line.substr(8);
    if (value.starts_with(' ')) value.remove_prefix(1);
    const std::string name = "Subject: ";
    std::vector<std::string> pieces = encodedHeaderValue(value, name.size());
    // An ASCII value comes back unchanged as one piece; a short encoded one is a single piece too,
    // but differs from the value.
    if (pieces.size() == 1 && pieces.front() == value) {
        addContentLine(lines, line);  // ASCII: as the text has it
        return;
    }
    addContentLine(lines, name + pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) addContentLine(lines, pieces[i]);
}

}  // namespace

std::string formatMailDate(double localDateTime, int utcOffsetMinutes) {
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const DateTimeParts p = splitDateTime(localDateTime);
    // The sign is printed separately, so the parts must not be negative: -90 gives '-', 1 and 30,
    // printed as "-0130".
    const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
    char out[64];
    std::snprintf(out, sizeof out, "%s, %d %s %04d %02d:%02d:%02d %c%02d%02d",
                  kDays[(isoWeekday(localDateTime) + 6) % 7], p.day, kMonths[(p.month + 11) % 12],
                  p.year, p.hour, p.minute, p.second, utcOffsetMinutes < 0 ? '-' : '+', offset / 60,
                  offset % 60);
    return out;
}

std::string subjectOf(std::string_view text) {
    // A text without CR LF counts as one line here, although textLines would give none for it.
    const std::string_view first = text.substr(0, text.find(kLineEnd));
    return isSubjectLine(first) ? trimBlanks(first.substr(8)) : std::string();
}

ComposedMail composeMail(std::string_view recipient, std::string_view sender, std::string_view text,
                         const MailStamp& stamp, std::string_view ownHeaders,
                         const std::optional<AuthorFacts>& author, bool serverTakes8Bit) {
    std::vector<std::string> textPart = textLines(text);
    auto next = textPart.begin();
    std::optional<std::string> subject;
    if (next != textPart.end() && isSubjectLine(*next)) subject = *next++;
    // Just one empty line is skipped, with or without a subject before it; further ones belong to
    // the body.
    if (next != textPart.end() && next->empty()) ++next;
    std::vector<std::string> body(next, textPart.end());
    // The facts join the body before the charset is worked out, so a non-ASCII character in them
    // counts as well.
    if (author) {
        body.emplace_back("Version: 2.21");
        body.push_back("OS: " + author->osText);
        body.push_back(std::string("Email: ").append(sender));
        body.push_back("Date: " + author->date);
    }

    std::string bodyText;
    // Joined only to judge the charset: one name has to hold for the whole body, not line by line.
    for (const std::string& line : body) bodyText.append(line).append(kLineEnd);
    const std::string_view charset = charsetOf(bodyText);
    const bool longLine = std::any_of(body.begin(), body.end(),
                                      [](const std::string& line) { return line.size() > kMaxTextLine; });
    ComposedMail mail;
    // A line over 998 octets rules out 8-bit sending, as only quoted-printable can break it up. An
    // ASCII body with a line of 1200 is therefore quoted too, and keeps the charset us-ascii.
    mail.eightBit = charset != "us-ascii" && serverTakes8Bit && !longLine;
    const bool quoted = (charset != "us-ascii" && !mail.eightBit) || longLine;

    std::vector<std::string>& lines = mail.lines;
    addContentLine(lines, std::string("To: ").append(recipient));
    addContentLine(lines, std::string("From: ").append(sender));
    addContentLine(lines, "Date: " + stamp.date);
    addContentLine(lines, "Message-ID: " + stamp.messageId);
    addContentLine(lines, "MIME-Version: 1.0");
    addContentLine(lines, std::string("Content-Type: text/plain; charset=").append(charset));
    addContentLine(lines, std::string("Content-Transfer-Encoding: ") +
                              (quoted ? "quoted-printable" : mail.eightBit ? "8bit" : "7bit"));
    // Cut like the text, so the last of these header lines needs its CR LF or it is left out.
    for (const std::string& line : textLines(ownHeaders)) addContentLine(lines, line);
    if (subject) addSubject(lines, *subject);
    lines.emplace_back();
    for (const std::string& line : body) {
        if (!quoted) {
            addContentLine(lines, line);
            continue;
        }
        // Dots are doubled after the encoding, because a soft line break can bring a dot from the
        // middle of a line to the start of one.
        for (const std::string& encoded : quotedPrintableLines(line)) addContentLine(lines, encoded);
    }
    lines.emplace_back();
    // Added directly: addContentLine would double the dot, and the mail would not end.
    lines.emplace_back(".");
    return mail;
}

}  // namespace prv
