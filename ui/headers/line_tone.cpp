#include "ui/headers/line_tone.h"

#include "ui/headers/line_code.h"

namespace prv {

LineTone lineTone(HeadersHost& host, int line) {
    if (line < 0 || line >= host.lines().size() || host.lines().owner(line).mailbox < 0) {
        return LineTone::Normal;
    }
    const LineTarget c = lineTarget(host, line);
    // The lines of a mailbox deleted since the check stay grey until the next one.
    if (c.mailbox == nullptr || c.mailbox->bDisabled != 0) return LineTone::Disabled;
    if (c.message >= 0) {
        const std::string tag = host.headerStore().getTag(c.storeMailbox, c.message);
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
