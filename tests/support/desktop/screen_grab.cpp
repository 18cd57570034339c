// prv-screen-grab FILE.png X Y WIDTH HEIGHT: what the X display shows in that
// rectangle, as a tray host drew it, saved as PNG.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: prv-screen-grab FILE.png X Y WIDTH HEIGHT\n");
        return 2;
    }
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
        0, args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
    return !shot.isNull() && shot.save(args[1], "PNG") ? 0 : 1;
}
