#pragma once
// How a header line is coloured when the list is user drawn: a disabled
// mailbox's lines are grey, a message marked for deletion red.
#include <QColor>

#include "ui/headers/headers_host.h"

namespace prv {

enum class LineTone { Normal, Disabled, Marked };

LineTone lineTone(HeadersHost& host, int line);
// The colour of a tone; Normal has none of its own (the palette's text).
QColor toneColour(LineTone tone);

// A tone drawn on the selection: kept where it stands out from the
// background, else moved toward `plain` (the selection's text colour) until
// it does.
QColor readableTone(QColor tone, QColor background, QColor plain);
// WCAG contrast ratio, 1 to 21.
double contrastRatio(QColor a, QColor b);

}  // namespace prv
