/*
 * Paints one tray picture as an envelope with an optional badge over it. paintIcon takes the tones
 * from the sheet and the measures from the size, then hands both to the helpers, which draw in
 * layers: envelope first, badge last. Measures scale with the size, and line widths never fall
 * below one pixel. Each helper sets the pen and brush it needs, so none depends on what the one
 * before it left in the painter.
 */
#include "ui/icons/icon_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace prv::icons {
namespace {

// The outline and the plain paper trade places between the sheets, so the
// envelope's edge always contrasts with the panel behind it.
struct Tones {
    // The two tables below fill these fields by position, so the order here must match theirs.
    QColor outline;
    QColor paper;
    QColor paperShade;
    QColor greyPaper;
    QColor greyShade;
    QColor newPaper;
    QColor newPaperShade;
};
const Tones kLightPanel{{0x1d, 0x21, 0x2b}, {0xf7, 0xf8, 0xfc}, {0xdd, 0xe3, 0xee}, {0xc4, 0xc7, 0xce},
                        {0xa4, 0xa8, 0xb1}, {0xff, 0xf1, 0xa8}, {0xf2, 0xd3, 0x5b}};
// New mail keeps its gold, dark enough to part from the light outline.
const Tones kDarkPanel{{0xf7, 0xf8, 0xfc}, {0x1d, 0x21, 0x2b}, {0x34, 0x3a, 0x48}, {0x3c, 0x40, 0x48},
                       {0x2e, 0x31, 0x38}, {0x58, 0x40, 0x00}, {0x42, 0x30, 0x00}};
const QColor kAlert(0xd8, 0x2b, 0x20);
const QColor kBright(0xff, 0x7a, 0x1a);
const QColor kSweepBack(0xd6, 0xec, 0xff);
const QColor kSweep(0x1c, 0x62, 0xb9);
const QColor kGlow(0xff, 0xd8, 0x1f);

// Pulse of the waiting-mail animation: rises and falls, each frame distinct.
constexpr double kPulse[kMailFrames] = {0.2, 0.65, 1.0, 0.45};

struct Metrics {
    double size;
    double line;  // outline width in pixels
    QRectF body;  // envelope, centred on the outline
    double badge; // badge radius, outline excluded
    QColor outline;
};

Metrics metricsFor(int size, const QColor& outline) {
    Metrics m;
    m.outline = outline;
    m.size = size;
    // One pixel of outline per 20 of size, at least 1: size 16 gives 1, 48 gives 2, 128 gives 6.
    m.line = std::max(1.0, std::round(size / 20.0));
    const double half = m.line / 2.0;
    const double margin = std::floor(size * 0.03);
    const double top = std::floor(size * 0.16);
    const double bottom = std::ceil(size * 0.80);
    // The pen is centred on the rectangle's edge, so the body is inset by half a line to put the
    // outer edge on whole pixels. At size 32 the line is 2, top 5 and bottom 26, giving a body at
    // (1, 6) of 30 x 19 whose stroke spans 0 to 32 across and 5 to 26 down.
    m.body = QRectF(margin + half, top + half, size - 2 * margin - m.line, bottom - top - m.line);
    m.badge = size * 0.24;
    return m;
}

// t runs from 0 for a to 1 for b. The alpha of both is ignored and the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QPen outlinePen(const Metrics& m) {
    QPen pen(m.outline, m.line);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

void paintEnvelope(QPainter& p, const Metrics& m, const QColor& paper, const QColor& shade) {
    const QRectF& r = m.body;
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0.0, paper);
    // Below 24 pixels both stops are equal, which leaves the paper flat.
    fill.setColorAt(1.0, m.size >= 24 ? shade : paper);
    p.setPen(outlinePen(m));
    p.setBrush(fill);
    p.drawRect(r);

    // The lower folds only where there are pixels enough to show them.
    const QPointF apex(r.center().x(), r.top() + r.height() * 0.58);
    if (m.size >= 32) {
        QPen fold(mix(shade, m.outline, 0.45), std::max(1.0, m.line / 2));
        p.setPen(fold);
        // The folds stop 40% in from each side at 53% of the height. The flap's edge is at about
        // 46% there, so they end just below it.
        p.drawLine(r.bottomLeft(), QPointF(r.left() + r.width() * 0.40, apex.y() - r.height() * 0.05));
        p.drawLine(r.bottomRight(), QPointF(r.right() - r.width() * 0.40, apex.y() - r.height() * 0.05));
    }

    // The flap.
    QPainterPath flap;
    // The path is left open: filling closes it, but only the two slopes are stroked, as the
    // rectangle already drew the top edge. It is painted after the folds so that it lies over
    // them.
    flap.moveTo(r.topLeft());
    flap.lineTo(apex);
    flap.lineTo(r.topRight());
    p.setPen(outlinePen(m));
    p.setBrush(paper);
    p.drawPath(flap);
}

QPointF lowerBadgeCentre(const Metrics& m) {
    // Half the outline is added to the radius so that the stroke just touches the picture's edges.
    // At size 32 that is 7.68 + 1 = 8.68, which puts the centre at 23.32.
    const double r = m.badge + m.line / 2;
    return {m.size - r, m.size - r};
}

QPointF upperBadgeCentre(const Metrics& m) {
    const double r = m.badge + m.line / 2;
    return {m.size - r, r};
}

void paintDisc(QPainter& p, const Metrics& m, QPointF centre, double radius, const QBrush& fill) {
    p.setPen(outlinePen(m));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

// New mail: a red dot at the upper corner with a light core; a glow behind
// it when the animation pulses.
void paintNewMailBadge(QPainter& p, const Metrics& m, double pulse) {
    const QPointF c = upperBadgeCentre(m);
    if (pulse > 0) {
        // The halo reaches past the badge by up to 12% of the size. As the badge already touches
        // the top and right edges, the halo is cut off there.
        const double glow = m.badge + m.line / 2 + m.size * 0.12 * pulse;
        QRadialGradient halo(c, glow);
        QColor inner = kGlow;
        inner.setAlphaF(float(0.35 + 0.65 * pulse));
        QColor outer = kGlow;
        // Only the alpha drops to zero; keeping the same colour lets the halo fade without a
        // change of hue.
        outer.setAlphaF(0);
        halo.setColorAt(0.0, inner);
        halo.setColorAt(0.55, inner);
        halo.setColorAt(1.0, outer);
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, glow, glow);
    }
    // A pulse of 0, used for the still picture, gives plain kAlert; a pulse of 1 gives kBright.
    paintDisc(p, m, c, m.badge, mix(kAlert, kBright, pulse));
    const double core = std::max(1.0, m.badge * 0.38);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Qt::white));
    p.drawEllipse(c, core, core);
}

// No server answered: a white cross on red.
void paintNoNetBadge(QPainter& p, const Metrics& m) {
    const QPointF c = lowerBadgeCentre(m);
    paintDisc(p, m, c, m.badge, kAlert);
    // The offset applies on both axes, so each stroke reaches 0.48 * 1.41, about 0.68 of the
    // radius, and stays inside the disc. Flat caps add nothing to that length.
    const double arm = m.badge * 0.48;
    QPen cross(Qt::white, std::max(1.0, m.badge * 0.34));
    cross.setCapStyle(Qt::FlatCap);
    p.setPen(cross);
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
}

// Suspended: a red bar across a white disc.
void paintSuspendedBadge(QPainter& p, const Metrics& m) {
    const QPointF c = lowerBadgeCentre(m);
    paintDisc(p, m, c, m.badge, QColor(Qt::white));
    // On the diagonal this is about 0.88 of the radius, which still leaves a rim of white at both
    // ends.
    const double arm = m.badge * 0.62;
    QPen bar(kAlert, std::max(1.0, m.badge * 0.42));
    bar.setCapStyle(Qt::FlatCap);
    p.setPen(bar);
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
}

// Checking: a quarter sweep turning clockwise by one eighth each frame.
void paintSweepBadge(QPainter& p, const Metrics& m, int frame) {
    const QPointF c = lowerBadgeCentre(m);
    paintDisc(p, m, c, m.badge, kSweepBack);
    const double r = m.badge;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Qt measures angles counter-clockwise from three o'clock, so subtracting turns the sweep
    // clockwise. Frame 1 starts at 90, the top, frame 2 at 45 and frame 8 at -225.
    const int startDegrees = 90 - (frame - 1) * (360 / kCheckingFrames);
    p.setPen(Qt::NoPen);
    p.setBrush(kSweep);
    // drawPie takes sixteenths of a degree, and a negative span runs clockwise: frame 1 covers
    // twelve to three o'clock.
    p.drawPie(box, startDegrees * 16, -90 * 16);
    p.setPen(outlinePen(m));
    p.setBrush(Qt::NoBrush);
    // The pie covers the inner half of the disc's outline, so the outline is drawn again on top.
    p.drawEllipse(c, r, r);
}

}  // namespace

QImage paintIcon(Picture picture, int frame, int size, Sheet sheet) {
    const Tones& t = sheet == Sheet::DarkPanel ? kDarkPanel : kLightPanel;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so it must be cleared before painting.
    image.fill(Qt::transparent);
    const Metrics m = metricsFor(size, t.outline);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case Picture::NoMail:
        paintEnvelope(p, m, t.paper, t.paperShade);
        break;
    case Picture::GotMail:
        paintEnvelope(p, m, t.newPaper, t.newPaperShade);
        paintNewMailBadge(p, m, 0);
        break;
    case Picture::MailWaiting: {
        // Clamping keeps the index within kPulse: frame 0 uses entry 0 and frame 9 uses entry 3.
        const int index = std::clamp(frame, 1, kMailFrames) - 1;
        paintEnvelope(p, m, t.newPaper, t.newPaperShade);
        paintNewMailBadge(p, m, kPulse[index]);
        break;
    }
    case Picture::Disabled:
        paintEnvelope(p, m, t.greyPaper, t.greyShade);
        paintSuspendedBadge(p, m);
        break;
    case Picture::NoNet:
        paintEnvelope(p, m, t.paper, t.paperShade);
        paintNoNetBadge(p, m);
        break;
    case Picture::Checking:
        paintEnvelope(p, m, t.paper, t.paperShade);
        paintSweepBadge(p, m, std::clamp(frame, 1, kCheckingFrames));
        break;
    }
    // Painting has to end before the image is converted.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace prv::icons
