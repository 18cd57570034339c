// prvln32: the mail checker in the tray.
#include <QApplication>

#include <string>
#include <vector>

#include "ui/app/desktop_start.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return prv::runDesktopStart(args);
}
