/*
 * Picks a tone for a header line from its mailbox and message tag, turns a tone into a colour, and
 * adjusts a colour for legibility on a given background. A disabled or deleted mailbox takes
 * precedence over a marked message.
 */
#include "ui/headers/line_tone.h"

#include "ui/headers/line_code.h"

#include <algorithm>
#include <cmath>

namespace prv {

LineTone lineTone(HeadersHost& host, int line) {
    // This must come before lineTarget, which returns a null mailbox both for lines without an
    // owner and for deleted mailboxes; otherwise informational lines would turn grey.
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
    // A default QColor is invalid, so callers can tell with isValid() that the tone has no colour.
    return {};
}

namespace {

// Channels are made linear before weighting. The weights add up to 1, so black gives 0 and white
// 1.
double luminance(QColor c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mixed(QColor from, QColor to, double share) {
    const auto mix = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(mix(from.redF(), to.redF())),
                            static_cast<float>(mix(from.greenF(), to.greenF())),
                            static_cast<float>(mix(from.blueF(), to.blueF())));
}

// Large enough for text of the list's size to be read.
constexpr double kReadableContrast = 3.0;

}  // namespace

double contrastRatio(QColor a, QColor b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21, equal colours
    // give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTone(QColor tone, QColor background, QColor plain) {
    // Share 0 tries the tone unchanged. Red on white scores 1.05 / 0.2626, about 4, and is kept;
    // red on red scores 1 and moves toward plain. If no mixture passes, plain is returned without
    // a contrast test.
    for (const double share : {0.0, 0.25, 0.5, 0.75}) {
        const QColor candidate = mixed(tone, plain, share);
        if (contrastRatio(candidate, background) >= kReadableContrast) return candidate;
    }
    return plain;
}

}  // namespace prv
