#pragma once
// Renders every page of the wizard, and the directory chooser, to PNG files
// so that they can be looked at without a display.
#include <QString>

namespace prv::installer {

class TForm1;

// Writes page1.png ... page6.png and chooser.png into dir; false when one
// cannot be written.
bool renderPages(TForm1& form, const QString& dir);

}  // namespace prv::installer
