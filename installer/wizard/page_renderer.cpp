#include "installer/wizard/page_renderer.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QPixmap>

#include "installer/wizard/tform1.h"
#include "installer/wizard/tfrmchoose.h"

namespace prv::installer {

bool renderPages(TForm1& form, const QString& dir) {
    QDir().mkpath(dir);
    bool ok = true;
    form.show();
    for (int page = 1; page <= kPageCount; ++page) {
        form.showPage(page);
        ok = form.grab().save(QDir(dir).filePath(QString("page%1.png").arg(page))) && ok;
    }
    TfrmChoose chooser(&form);
    form.setUpChooser(chooser);
    chooser.show();
    // Let the directory tree fill in before it is drawn.
    QEventLoop loading;
    QTimer::singleShot(1500, &loading, &QEventLoop::quit);
    loading.exec();
    ok = chooser.grab().save(QDir(dir).filePath("chooser.png")) && ok;
    return ok;
}

}  // namespace prv::installer
