/*
 * Writes the lines of the protocol log, with the password values of form posts masked. log()
 * passes what was sent through maskedFormPost, makes the result visible, lays it out with
 * formatLine and appends it to the log. Masking applies to a text whose header block is complete
 * and names the form content type. The one state that changes is the flag for a failed write
 * already reported.
 */
#include "core/session/protocol_log.h"

#include <cstdio>

#include "core/base/date_time.h"
#include "core/ports/clock.h"
#include "core/text/text_match.h"
#include "core/text/visible_text.h"

namespace prv {
namespace {

constexpr std::string_view kFormType = "application/x-www-form-urlencoded";
// The form fields that carry a password (the web-mail log-in forms use "passwd").
constexpr std::string_view kSecretFields[] = {"passwd", "password"};
constexpr std::string_view kMask = "xxxxxx";

bool isFormHead(std::string_view head) {
    for (std::string_view line : splitFields(head, '\n')) {
        const std::size_t colon = line.find(':');
        // A request line such as "POST /login HTTP/1.1" has no colon and is passed over.
        if (colon == std::string_view::npos) continue;
        if (equalsNoCase(trimBlanks(line.substr(0, colon)), "Content-Type") &&
            findNoCase(kFormType, line.substr(colon + 1)) != 0) {
            return true;
        }
    }
    return false;
}

bool isSecretField(std::string_view name) {
    for (std::string_view secret : kSecretFields) {
        if (equalsNoCase(name, secret)) return true;
    }
    return false;
}

}  // namespace

std::string ProtocolLog::formatLine(std::string_view time, std::string_view tag, int socketNumber,
                                    std::string_view text) {
    char number[16];
    // The width is a minimum: a longer number is not cut but shifts the text. A 32-bit int needs
    // at most 11 characters.
    std::snprintf(number, sizeof number, "%5d", socketNumber);
    std::string line;
    line.reserve(time.size() + tag.size() + text.size() + 16);
    line.append(time).append(" ").append(tag).append("  ").append(number).append("  ").append(text);
    return line;
}

// POST /login HTTP/1.1 ... Content-Type: application/x-www-form-urlencoded
// ... (empty line) login=jo&passwd=secret     ->  login=jo&passwd=xxxxxx
std::string ProtocolLog::maskedFormPost(std::string_view sent) {
    const std::size_t headEnd = sent.find("\r\n\r\n");
    if (headEnd == std::string_view::npos || !isFormHead(sent.substr(0, headEnd))) {
        return std::string(sent);
    }
    const std::size_t bodyStart = headEnd + 4;
    std::size_t bodyEnd = sent.find_first_of("\r\n", bodyStart);
    if (bodyEnd == std::string_view::npos) bodyEnd = sent.size();
    std::string out(sent.substr(0, bodyStart));
    // A value cannot hold "&": the form encoding writes it as "%26".
    bool first = true;
    for (std::string_view field : splitFields(sent.substr(bodyStart, bodyEnd - bodyStart), '&')) {
        if (!first) out += '&';
        first = false;
        const std::size_t equals = field.find('=');
        // Without "=" the name is the whole field, so a bare "passwd" comes out as
        // "passwd=xxxxxx".
        if (isSecretField(field.substr(0, equals))) {
            out.append(field.substr(0, equals)).append("=").append(kMask);
        } else {
            out.append(field);
        }
    }
    out.append(sent.substr(bodyEnd));
    return out;
}

void ProtocolLog::log(std::string_view tag, int socketNumber, std::string_view text) const {
    if (!enabled()) return;
    // Masking comes first because it finds the header's end and the body by their raw CR and LF.
    const std::string shown = visibleText(tag == "SND" ? maskedFormPost(text) : std::string(text));
    const std::string line =
        formatLine(formatHourMinuteSecond(clock_->now()), tag, socketNumber, shown) + "\n";
    // Opened and closed for every line, so that the log survives a crash; a
    // log that cannot be written must not stop a check.
    const PrivateFileResult written = appendToPrivateLog(path_, line);
    if (written.ok || reported_ || !report_) return;
    // Set before the call, so a report that itself logs a line cannot set off another report.
    reported_ = true;
    report_("The protocol log " + path_ + " is not written: " + written.error);
}

}  // namespace prv
