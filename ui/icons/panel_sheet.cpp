/*
 * Chooses a picture sheet by the lightness of the palette's window colour and derives the file
 * name that goes with it.
 */
#include "ui/icons/panel_sheet.h"

namespace prv::icons {

Sheet sheetFor(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5 ? Sheet::DarkPanel
                                                                                 : Sheet::LightPanel;
}

QString sheetFileName(const QString& name, Sheet sheet) {
    static const QString kSuffix = QStringLiteral(".ico");
    if (sheet == Sheet::LightPanel || !name.endsWith(kSuffix, Qt::CaseInsensitive))
        return name;
    // The ending is copied from the name itself, so "A.ICO" becomes "A-darkpanel.ICO".
    return name.left(name.size() - kSuffix.size()) + QStringLiteral("-darkpanel") + name.right(kSuffix.size());
}

}  // namespace prv::icons
