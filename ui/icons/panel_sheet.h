#pragma once
// The tray pictures come in two sheets: a dark outline for light panels (the
// default names) and a light outline for dark panels (the same names with
// "-darkpanel" before ".ico").
#include <QPalette>
#include <QString>

namespace prv::icons {

enum class Sheet { LightPanel, DarkPanel };

// The sheet that reads on a panel drawn in this palette's window colour.
Sheet sheetFor(const QPalette& palette);

// "nomail.ico" -> "nomail-darkpanel.ico" for the dark-panel sheet; names of
// the default sheet and names without ".ico" are returned unchanged.
QString sheetFileName(const QString& name, Sheet sheet);

}  // namespace prv::icons
