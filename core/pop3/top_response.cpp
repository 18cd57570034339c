/*
 * Turns the text of a mail header, with or without a status line and body, into optional field
 * values and body lines. Both readers hand a line reader to one shared loop, which starts in the
 * header, changes to the body at the first empty line and stops at a lone dot, the body limit or
 * the end of the text. Lines are views into the caller's text, while the result holds copies and
 * can outlive it.
 */
#include "core/pop3/top_response.h"

namespace prv {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        char p = prefix[i];
        if (p >= 'a' && p <= 'z') p = static_cast<char>(p - 'a' + 'A');
        if (c != p) return false;
    }
    return true;
}

// The cap covers the whole unfolded value: with 8190 characters held, a 10-character continuation
// adds 2 and later ones add nothing.
void appendCut(std::string& value, std::string_view more) {
    if (value.size() >= kMaxFieldValue) return;
    value.append(more.substr(0, kMaxFieldValue - value.size()));
}

// Splits the text into CR LF lines, one at a time.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) {
        if (rest_.empty()) return false;
        // Only the CR LF pair ends a line, so a bare LF stays inside it; a last line without CR LF
        // is still returned.
        const std::size_t end = rest_.find("\r\n");
        if (end == std::string_view::npos) {
            line = rest_;
            rest_ = {};
        } else {
            line = rest_.substr(0, end);
            rest_.remove_prefix(end + 2);
        }
        return true;
    }

private:
    std::string_view rest_;
};

}  // namespace

namespace {

TopResponse readLines(LineReader& lines, std::size_t maxBodyLines) {
    TopResponse out;
    struct Field {
        std::string_view name;
        std::optional<std::string> TopResponse::*value;
    };
    static constexpr Field kFields[] = {
        {"To:", &TopResponse::to},
        {"From:", &TopResponse::from},
        {"Date:", &TopResponse::date},
        {"Subject:", &TopResponse::subject},
        {"Reply-To:", &TopResponse::replyTo},
        {"Return-Path:", &TopResponse::returnPath},
        {"Message-ID:", &TopResponse::messageId},
        {"References:", &TopResponse::references},
        {"Auto-Submitted:", &TopResponse::autoSubmitted},
        {"Precedence:", &TopResponse::precedence},
        {"List-Id:", &TopResponse::listId},
        {"List-Unsubscribe:", &TopResponse::listUnsubscribe},
    };

    std::string_view line;
    std::string* unfolding = nullptr;  // the field whose continuation lines follow
    bool inHeader = true;
    while (lines.next(line)) {
        // Tested before the dots are unstuffed, so a body line of one dot, sent as "..", does not
        // end the message.
        if (line == ".") break;
        if (inHeader) {
            if (line.empty()) {
                inHeader = false;
                continue;
            }
            if (line.front() == ' ' || line.front() == '\t') {
                if (unfolding != nullptr) appendCut(*unfolding, line);
                continue;
            }
            // A repeated or unlisted field leaves this null, so its folded lines are dropped
            // rather than joined to the field before.
            unfolding = nullptr;
            for (const Field& field : kFields) {
                std::optional<std::string>& value = out.*field.value;
                if (!value && startsWithNoCase(line, field.name)) {
                    value.emplace();
                    appendCut(*value, line.substr(field.name.size()));
                    unfolding = &*value;
                    break;
                }
            }
            continue;
        }
        // With a limit of 0 the first line after the header's empty line ends the loop.
        if (out.bodyLines.size() >= maxBodyLines) break;
        if (line.starts_with("..")) line.remove_prefix(1);  // dot-stuffing
        out.bodyLines.emplace_back(line);
    }
    return out;
}

}  // namespace

TopResponse readTopResponse(std::string_view response, std::size_t maxBodyLines) {
    LineReader lines(response);
    std::string_view status;
    if (!lines.next(status)) return {};
    return readLines(lines, maxBodyLines);
}

TopResponse readHeaderFields(std::string_view header) {
    LineReader lines(header);
    return readLines(lines, 0);
}

RepliedMessage repliedMessageOf(const TopResponse& top) {
    return {top.from,          top.replyTo,    top.returnPath, top.messageId,      top.references,
            top.autoSubmitted, top.precedence, top.listId,     top.listUnsubscribe};
}

}  // namespace prv
