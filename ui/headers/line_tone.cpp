#include "ui/headers/line_tone.h"

#include "ui/headers/line_code.h"

namespace prv {

LineTone lineTone(HeadersHost& host, int lineCode) {
    if (lineCode == 0) return LineTone::Normal;
    const LineCode c = decodeLineCode(lineCode);
    const auto& mailboxes = host.model().mailboxes;
    if (c.mailbox >= 0 && c.mailbox < static_cast<int>(mailboxes.size()) &&
        mailboxes[static_cast<std::size_t>(c.mailbox)].bDisabled != 0) {
        return LineTone::Disabled;
    }
    if (c.mailbox >= 0 && c.message >= 0) {
        const std::string tag = host.headerStore().getTag(c.mailbox, c.message);
        if (!tag.empty() && tag.front() == '!') return LineTone::Marked;
    }
    return LineTone::Normal;
}

QColor toneColour(LineTone tone) {
    switch (tone) {
    case LineTone::Disabled:
        return QColor(127, 127, 127);
    case LineTone::Marked:
        return QColor(255, 0, 0);
    case LineTone::Normal:
        break;
    }
    return {};
}

}  // namespace prv
