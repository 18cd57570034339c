#include "core/session/protocol_log.h"

#include <cstdio>

#include "core/base/date_time.h"
#include "core/ports/clock.h"
#include "core/text/visible_text.h"

namespace prv {

std::string ProtocolLog::formatLine(std::string_view time, std::string_view tag, int socketNumber,
                                    std::string_view text) {
    char number[16];
    std::snprintf(number, sizeof number, "%5d", socketNumber);
    std::string line;
    line.reserve(time.size() + tag.size() + text.size() + 16);
    line.append(time).append(" ").append(tag).append("  ").append(number).append("  ").append(text);
    return line;
}

void ProtocolLog::log(std::string_view tag, int socketNumber, std::string_view text) const {
    if (!enabled()) return;
    const std::string line =
        formatLine(formatHourMinuteSecond(clock_->now()), tag, socketNumber, visibleText(text)) + "\n";
    // Opened and closed for every line, so that the log survives a crash; a
    // log that cannot be written must not stop a check.
    const PrivateFileResult written = appendToPrivateLog(path_, line);
    if (written.ok || reported_ || !report_) return;
    reported_ = true;
    report_("The protocol log " + path_ + " is not written: " + written.error);
}

}  // namespace prv
