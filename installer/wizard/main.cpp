// The installer: the wizard over the install scripts beside the executable.
//   installer                       installs
//   installer --render-pages DIR    writes each page as a PNG (offscreen)
#include <QApplication>
#include <cstring>

#include "installer/wizard/display_text.h"
#include "installer/wizard/installer_messages.h"
#include "installer/wizard/page_renderer.h"
#include "installer/wizard/tform1.h"

using namespace prv::installer;

int main(int argc, char** argv) {
    const bool render = argc == 3 && std::strcmp(argv[1], "--render-pages") == 0;
    if (render) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    MessageBoxMessages boxes;
    StandardErrorMessages printed;
    InstallerMessages& messages = render ? static_cast<InstallerMessages&>(printed) : boxes;
    const std::string installerDir = pathBytes(QCoreApplication::applicationDirPath()) + '/';
    std::unique_ptr<TForm1> form = TForm1::create(installerDir, messages);
    if (!form) return 1;
    if (render) return renderPages(*form, QString::fromLocal8Bit(argv[2])) ? 0 : 1;

    QObject::connect(form.get(), &TForm1::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form->show();
    return app.exec();
}
