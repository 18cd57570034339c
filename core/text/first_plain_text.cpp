/*
 * Finds the first text/plain part of a possibly truncated message and returns it as UTF-8.
 * firstPlainText keeps a position in the body and the content type of the part that starts there.
 * Each round either enters a multipart, returns the decoded text, or skips to the next delimiter
 * and reads the header of the part behind it. A stack of boundaries records the enclosing
 * multiparts, and only the innermost one is searched for. Header fields are read by
 * headerFieldValue, both for the message and for its parts.
 */
#include "core/text/first_plain_text.h"

#include <vector>

#include "core/text/charset_conversion.h"
#include "core/text/transfer_decoding.h"

namespace prv {
namespace {

// Multipart parts nested deeper than this are not looked into.
constexpr int kMaxNesting = 8;

// Changes ASCII letters only and does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

// Line ends are removed only at the back, where a header line split at "\n" may still carry its
// "\r".
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

struct ContentType {
    std::string type = "text/plain";  // RFC 2045 section 5.2: the default
    std::string charset;
    std::string boundary;
    std::string encoding;  // Content-Transfer-Encoding, lower case
};

// A parameter of a Content-Type value: charset=utf-8; boundary="x y"
std::string parameter(std::string_view value, std::string_view name) {
    // pos is always at the ";" before the next parameter; the type itself, in front of the first
    // one, is skipped.
    std::size_t pos = value.find(';');
    while (pos != std::string_view::npos) {
        std::string_view rest = trim(value.substr(pos + 1));
        const std::size_t eq = rest.find('=');
        if (eq == std::string_view::npos) break;
        // The attribute is lower-cased but name is not, so callers must pass name in lower case.
        const std::string attribute = lowerAscii(trim(rest.substr(0, eq)));
        rest = trim(rest.substr(eq + 1));
        std::string text;
        std::size_t end;
        if (!rest.empty() && rest.front() == '"') {
            end = 1;
            while (end < rest.size() && rest[end] != '"') {
                // A backslash is dropped and the character after it taken literally, so an escaped
                // quote does not end the value.
                if (rest[end] == '\\' && end + 1 < rest.size()) ++end;
                text.push_back(rest[end++]);
            }
            // Searching from the closing quote passes over any ";" inside the quotes:
            // boundary="a;b" yields a;b. If the quote is never closed, this gives npos and the
            // text read so far is the value.
            end = rest.find(';', end);
        } else {
            end = rest.find(';');
            text.assign(trim(rest.substr(0, end)));
        }
        if (attribute == name) return text;
        if (end == std::string_view::npos) break;
        // rest is a trimmed view into value, so the distance between their data pointers turns end
        // back into a position in value. In multipart/mixed; boundary="a;b"; charset=x the quoted
        // value starts at 26 and end is 5, so pos becomes 31, the second separator.
        pos = static_cast<std::size_t>(rest.data() - value.data()) + end;
    }
    return {};
}

ContentType contentTypeOf(std::string_view header) {
    ContentType ct;
    const std::string value = headerFieldValue(header, "Content-Type");
    if (!value.empty()) {
        const std::string_view v = value;
        // A field that holds only parameters leaves type empty, which firstPlainText treats as
        // plain text.
        ct.type = lowerAscii(trim(v.substr(0, v.find(';'))));
        ct.charset = parameter(v, "charset");
        // The boundary keeps its case, because findDelimiter compares it exactly.
        ct.boundary = parameter(v, "boundary");
    }
    // The string returned by headerFieldValue lives until the end of this statement, and
    // lowerAscii copies the trimmed view before then.
    ct.encoding = lowerAscii(trim(headerFieldValue(header, "Content-Transfer-Encoding")));
    return ct;
}

std::string decodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
            // A soft line break.
            i += (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n') ? 2 : 1;
            continue;
        }
        const int high = i + 1 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigitValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            // Text ending in "=" or "=4" loses that unfinished escape.
            if (i + 2 >= text.size()) break;  // cut in the middle of an escape
            // Not an escape: the "=" is kept and the characters after it are read as ordinary
            // text, so "=ZZ" comes out unchanged.
            out.push_back('=');
            continue;
        }
        // "=E9" gives 14 * 16 + 9 = 233, the byte 0xE9.
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

std::string decoded(std::string_view body, const ContentType& ct) {
    std::string bytes;
    if (ct.encoding == "base64") {
        bytes = decodeBase64(body);
    } else if (ct.encoding == "quoted-printable") {
        bytes = decodeQuotedPrintable(body);
    } else {
        // Any other encoding, or none, means that the bytes are taken as they are.
        bytes.assign(body);
    }
    return charsetToUtf8(bytes, ct.charset);
}

// Where the line holding "--boundary" begins, from `from` on; npos if none.
std::size_t findDelimiter(std::string_view body, std::string_view boundary, std::size_t from) {
    const std::string marker = "--" + std::string(boundary);
    std::size_t pos = from;
    while ((pos = body.find(marker, pos)) != std::string_view::npos) {
        // The boundary ends there: a line end, "--", blanks, or the end of
        // what was fetched ("--b1" is not "--b10").
        const std::size_t after = pos + marker.size();
        const bool whole = after >= body.size() || body[after] == '\r' || body[after] == '\n' ||
                           body[after] == '-' || body[after] == ' ' || body[after] == '\t';
        // A match in the middle of a line is ordinary text; a delimiter must start the body or
        // follow a line feed.
        if ((pos == 0 || body[pos - 1] == '\n') && whole) return pos;
        pos = after;
    }
    return std::string_view::npos;
}

}  // namespace

std::string headerFieldValue(std::string_view header, std::string_view name) {
    std::size_t pos = 0;
    while (pos < header.size()) {
        std::size_t end = header.find('\n', pos);
        if (end == std::string_view::npos) end = header.size();
        const std::string_view line = header.substr(pos, end - pos);
        // The length test comes first, so the index is in range, and the colon test rejects longer
        // names that merely begin with this one.
        if (line.size() > name.size() && line[name.size()] == ':' &&
            lowerAscii(line.substr(0, name.size())) == lowerAscii(name)) {
            std::string value(trim(line.substr(name.size() + 1)));
            // Folded continuation lines.
            std::size_t next = end + 1;
            while (next < header.size() && (header[next] == ' ' || header[next] == '\t')) {
                std::size_t e = header.find('\n', next);
                if (e == std::string_view::npos) e = header.size();
                // Each fold becomes one blank whatever its indentation: "multipart/mixed;"
                // continued by a line with "boundary=x" gives "multipart/mixed; boundary=x".
                value += ' ';
                value += trim(header.substr(next, e - next));
                next = e + 1;
            }
            // The first field of that name wins; later ones are not looked at.
            return value;
        }
        pos = end + 1;
    }
    return {};
}

std::string firstPlainText(std::string_view header, std::string_view bodyStart) {
    ContentType ct = contentTypeOf(header);
    std::string_view body = bodyStart;
    // The boundaries of the multiparts we are inside, innermost last.
    std::vector<std::string> boundaries;
    std::size_t pos = 0;
    while (true) {
        if (ct.type.starts_with("multipart/") && !ct.boundary.empty() &&
            boundaries.size() < static_cast<std::size_t>(kMaxNesting)) {
            // pos stays where it is, so the search below looks for the first delimiter of this
            // multipart and skips any text in front of it. A multipart without a boundary or
            // nested too deep is not entered and is skipped like any other part.
            boundaries.push_back(ct.boundary);
        } else if (ct.type == "text/plain" || ct.type.empty()) {
            std::string_view part = body.substr(pos);
            const std::size_t next =
                boundaries.empty() ? std::string_view::npos : findDelimiter(body, boundaries.back(), pos);
            if (next != std::string_view::npos) {
                // "Hello\r\n--b1" gives "Hello\r\n" here and "Hello" once the line end is removed.
                // Without a further delimiter the part runs to the end of the body.
                part = body.substr(pos, next - pos);
                // The line end before the delimiter belongs to the delimiter.
                if (part.ends_with("\r\n")) {
                    part.remove_suffix(2);
                } else if (part.ends_with("\n")) {
                    part.remove_suffix(1);
                }
            }
            return decoded(part, ct);
        }
        // The next part: after the next delimiter of the innermost multipart.
        std::size_t delimiter = std::string_view::npos;
        while (!boundaries.empty()) {
            delimiter = findDelimiter(body, boundaries.back(), pos);
            if (delimiter == std::string_view::npos) return {};
            // The 2 stands for the "--" in front of the boundary.
            const std::size_t after = delimiter + 2 + boundaries.back().size();
            if (body.substr(after, 2) == "--") {
                // The closing delimiter: on with the enclosing multipart.
                boundaries.pop_back();
                pos = after + 2;
                continue;
            }
            pos = after;
            break;
        }
        // Reached when the outermost multipart is closed, or when a message that is no multipart
        // has another type than plain text.
        if (boundaries.empty()) return {};
        // The rest of the delimiter line, then the part's header up to an
        // empty line.
        const std::size_t lineEnd = body.find('\n', pos);
        if (lineEnd == std::string_view::npos) return {};
        const std::size_t partStart = lineEnd + 1;
        std::size_t headerEnd = partStart;
        while (true) {
            const std::size_t e = body.find('\n', headerEnd);
            if (e == std::string_view::npos) return {};  // cut inside the header
            const std::string_view line = body.substr(headerEnd, e - headerEnd);
            // Lines are split at "\n", so with CRLF line ends the empty line still holds a "\r".
            if (line.empty() || line == "\r") {
                pos = e + 1;
                break;
            }
            headerEnd = e + 1;
        }
        const std::string_view partHeader = body.substr(partStart, headerEnd - partStart);
        // A part without header fields has an empty partHeader and gets the default text/plain. In
        // "--b1\n\nHi" the empty line is at 5, pos becomes 6, and the next round returns "Hi".
        ct = contentTypeOf(partHeader);
    }
}

}  // namespace prv
