// Writes the tray pictures into a directory (the program directory of the
// build), one multi-size ICO file each.
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include "ui/icons/ico_writer.h"
#include "ui/icons/icon_painter.h"
#include "ui/icons/icon_set.h"
#include "ui/icons/panel_sheet.h"

// Exits with 2 on a wrong argument count, 1 when the directory cannot be made or a file failed,
// and 0 otherwise.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: prvln32-icons <directory>\n";
        return 2;
    }
    const QDir dir(args.at(1));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        err << "cannot create " << dir.path() << "\n";
        return 1;
    }
    int failures = 0;
    using prv::icons::Sheet;
    // Both sheets go into the same directory, kept apart only by sheetFileName. With 16 files per
    // sheet, a full run writes 32.
    for (const Sheet sheet : {Sheet::LightPanel, Sheet::DarkPanel}) {
        for (const prv::icons::IconFile& file : prv::icons::iconFiles()) {
            std::vector<QImage> images;
            for (int size : prv::icons::iconSizes())
                images.push_back(prv::icons::paintIcon(file.picture, file.frame, size, sheet));
            const QString path = dir.filePath(prv::icons::sheetFileName(file.name, sheet));
            const QString error = prv::icons::writeIcoFile(path, images);
            if (!error.isEmpty()) {
                err << path << ": " << error << "\n";
                // A failed file is reported and counted, but the remaining ones are still written;
                // the count only decides the exit code.
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
