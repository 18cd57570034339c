// prvln32-render DIR: every window of the tray program rendered to PNG files,
// filled from a real check of a small loopback mailbox server.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "widgets/language/window_language.h"
#include "core/settings/first_run.h"
#include "core/settings/mailbox_id.h"
#include "core/settings/settings_store.h"
#include "platform/language/language_library.h"
#include "platform/paths/program_paths.h"
#include "platform/registry/file_registry.h"
#include "tools/render/canned_pop3_server.h"
#include "ui/dialogs/tfrm_about.h"
#include "ui/dialogs/tfrm_send_mail.h"
#include "ui/dialogs/tfrm_web_msg.h"
#include "ui/headers/headers_view.h"
#include "ui/main_window/desktop_program.h"
#include "ui/main_window/task_icon.h"
#include "ui/main_window/tfrm_head.h"
#include "ui/notify/tfrm_notif.h"
#ifdef PRV_HAVE_PROPERTIES
#include "config/properties/properties_factory.h"
#endif

namespace prv {
namespace {

// The header lines and the blank line after them end in CR LF, which topOf in the server relies on
// to find the body. The Message-ID is made from the subject's hash, so messages with equal
// subjects would share one.
std::string message(const std::string& from, const std::string& subject, const std::string& date,
                    const std::string& body) {
    return "From: " + from + "\r\nTo: Maria Lindqvist <maria@example.org>\r\nSubject: " + subject +
           "\r\nDate: " + date + "\r\nMessage-ID: <" + std::to_string(std::hash<std::string>{}(subject)) +
           "@example.org>\r\n\r\n" + body + "\r\n";
}

// The port must be that of a server already listening. Fields not set here are zero from the m{}
// initializer. The server does not compare the password, so any text does for it.
MailboxRecord mailbox(Clock& clock, const std::string& name, const std::string& user, int port, bool disabled) {
    MailboxRecord m{};
    m.sName.assign(name);
    m.sMailboxId.assign(makeMailboxId(clock));
    m.cKind = 'P';
    m.sUser.assign(user);
    m.sPass.assign("secret");
    m.sServer.assign("127.0.0.1:" + std::to_string(port));
    m.sWave.assign(" ");
    m.sAVI.assign(" ");
    m.bDisabled = disabled ? 1 : 0;
    return m;
}

// Runs the event loop until done() holds or the time is up, then asks done() once more, so a
// condition met in the last round still counts. The mail server lives in this same thread and
// could not answer during a blocking sleep. With a condition that is never true this is a plain
// pause in which events still run.
bool waitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// "Addresses / Paths" -> "addresses_paths".
QString fileNamePart(QString caption) {
    // Qt marks the shortcut letter of a caption with '&'. In the example the first blank becomes
    // '_', and the slash and second blank add nothing, because the part already ends in '_'.
    caption.remove('&');
    QString part;
    for (const QChar c : caption.toLower()) {
        if (c.isLetterOrNumber())
            part += c;
        else if (!part.endsWith('_'))
            part += '_';
    }
    while (part.endsWith('_')) part.chop(1);
    return part;
}

// Puts pictures into one directory, which must exist by then, and prints each path written to
// stdout. A picture that cannot be written is told on stderr and the run goes on.
class Renderer {
public:
    explicit Renderer(QString dir) : dir_(std::move(dir)) {}

    void save(QWidget& widget, const QString& name) {
        // The style has to be applied before the size is worked out, as fonts and margins change
        // it. A widget that already has a size keeps it.
        widget.ensurePolished();
        if (widget.size().isEmpty()) widget.adjustSize();
        write(widget.grab().toImage(), name);
    }

    void saveMenu(QMenu& menu, const QString& name) {
        menu.ensurePolished();
        menu.adjustSize();
        write(menu.grab().toImage(), name);
    }

    void write(const QImage& image, const QString& name) {
        const QString path = dir_ + "/" + name + ".png";
        if (image.save(path))
            std::printf("%s\n", path.toLocal8Bit().constData());
        else
            std::fprintf(stderr, "prvln32-render: cannot write %s\n", path.toLocal8Bit().constData());
    }

private:
    QString dir_;
};

// Every tray picture at tray size, on a light and on a dark panel.
QImage iconSheet(const std::string& programDir) {
    std::vector<QString> names = {"nomail", "gotmail", "disabled", "nonet"};
    for (int n = 1; n <= 9; ++n) names.push_back(QStringLiteral("prvlant%1").arg(n));
    for (int n = 1; n <= 9; ++n) names.push_back(QStringLiteral("gotmail%1").arg(n));
    std::vector<QIcon> icons;
    for (const QString& name : names) {
        // The name is joined on directly, so programDir has to end in a separator. Icons without a
        // file are left out and the sheet gets narrower.
        const QString path = QString::fromStdString(programDir) + name + ".ico";
        if (QFile::exists(path)) icons.emplace_back(path);
    }
    const int cell = 30;
    // Two rows of 30 pixel cells and 8 pixels of margin: with all 22 icons the sheet is 22 * 30 +
    // 8 = 668 wide and 2 * 30 + 8 = 68 high.
    QImage sheet(cell * static_cast<int>(icons.size()) + 8, 2 * cell + 8, QImage::Format_ARGB32);
    QPainter p(&sheet);
    // A new QImage holds undefined pixels, so the two fills must cover all of it: rows 0 to 33
    // light, rows 34 to 67 dark.
    p.fillRect(0, 0, sheet.width(), cell + 4, QColor(236, 236, 236));
    p.fillRect(0, cell + 4, sheet.width(), cell + 4, QColor(40, 40, 44));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Icons are 22 pixels wide in cells of 30, so the first starts at x = 8, the second at 38,
        // and so on.
        const int x = 4 + static_cast<int>(i) * cell + 4;
        icons[i].paint(&p, x, 8, 22, 22);
        icons[i].paint(&p, x, cell + 8, 22, 22);
    }
    return sheet;
}

// Sets up the server, settings and program, runs one check and then takes the pictures. The order
// matters: the mailboxes need the server's port, and the windows show what the check left behind.
// Returns 1 when the server cannot listen or the check does not end in time.
int render(const QString& outDir) {
    QDir().mkpath(outDir);
    Renderer out(outDir);
    const std::string programDir = executableDirectory();

    CannedPop3Server server;
    server.addMailbox("maria", {message("Jonas Berg <jonas@example.org>", "Minutes of Tuesday's meeting",
                                        "Tue, 29 Dec 2026 09:12:44 +0100", "Hi Maria,\r\nhere are the minutes."),
                                message("\"Shop\" <offers@shop.example>", "Your <b>special</b> offer!",
                                        "Wed, 30 Dec 2026 17:01:02 +0100", "Buy now."),
                                message("Anna Holm <anna@example.org>", "Dinner on Saturday?",
                                        "Thu, 31 Dec 2026 08:30:00 +0100", "Shall we?")});
    server.addMailbox("family", {message("Dad <dad@example.net>", "Photos from the holidays",
                                         "Mon, 28 Dec 2026 20:15:00 +0100", "Attached.")});
    if (!server.listen()) {
        std::fprintf(stderr, "prvln32-render: cannot listen on loopback\n");
        return 1;
    }

    // Settings and registry live in a directory that is removed when render() returns, so the
    // user's own are not touched.
    QTemporaryDir settingsDir;
    SystemClock clock;
    LanguageLibrary library(programDir);
    FileRegistry registry(settingsDir.filePath("registry.ini").toStdString());
    SettingsStore store(settingsDir.path().toStdString() + "/", library);
    SettingsModel model;
    model.settings = firstRunSettings(ScreenSize{});
    model.settings.bGetHeaders = 1;
    model.settings.bWinSizable = 1;
    model.settings.iHeadWidth = 620;
    model.settings.iHeadHeight = 460;
    model.settings.bShowFrom = 1;
    model.settings.bShowSubject = 1;
    model.settings.bShowDate = 1;
    model.settings.bShowSize = 1;
    model.settings.bStartMin = 1;
    model.settings.bHeadersHidden = 1;
    model.settings.iShowLines = 1;
    model.settings.bDisplayMessage = 1;
    // The order gives the mailbox indexes: "Work", with maria's messages, is index 0, which the
    // marking of a message below relies on. The server has no user "old"; that mailbox is the
    // disabled one.
    model.mailboxes = {mailbox(clock, "Work", "maria", server.port(), false),
                       mailbox(clock, "Old account", "old", server.port(), true),
                       mailbox(clock, "Family", "family", server.port(), false)};
    model.firstRun = false;

    // The entries go by position, so both branches of the #ifdef must supply one; otherwise those
    // after it would shift.
    DesktopContext context{programDir, programDir + "prvln32", settingsDir.path().toStdString() + "/", model,
                           store, library, registry, clock, ProgramOptions{}, false,
#ifdef PRV_HAVE_PROPERTIES
                           propertiesDialogFactory(),
#else
                           {},
#endif
                           nullptr,
                           [] { return true; }};
    DesktopProgram program(std::move(context));
    program.start();
    TfrmHead& head = program.window();
    head.cycle().checkNow();
    // Not running is also true before a check has begun, so at least one server must have been
    // tried as well.
    if (!waitFor([&] { return head.cycle().tally().serversTried > 0 && !head.cycle().running(); }, 20000)) {
        std::fprintf(stderr, "prvln32-render: the check did not finish\n");
        return 1;
    }
    waitFor([] { return false; }, 600);  // completion runs on the next ticks

    // One message marked for deletion, shown red.
    const std::string tag = head.headerStore().getTag(0, 1);
    // The tag is kept and "!" put in front of it as the mark; the calls below bring the captions
    // and the list up to date before the picture.
    head.headerStore().set(0, 1, "!" + tag);
    head.showUpdateCaptions();
    head.headersView().repaintLines();
    head.showHeadersWin();
    waitFor([] { return false; }, 100);
    out.save(head, "main_window");
    // Switched off for one picture and on again, so that both looks come from the same window and
    // content.
    head.setHeaderListUserDrawn(false);
    out.save(head, "main_window_plain");
    head.setHeaderListUserDrawn(true);

    out.saveMenu(*head.trayMenu().menu, "tray_menu");
    out.saveMenu(head.headersView().lineMenu(), "line_menu");
    out.write(iconSheet(programDir), "tray_icons");

    // The notification window is opened by the program and no pointer to it is held here, so it is
    // looked for among all top-level windows. If there were several, the last one saved would
    // remain, as they share a file name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* notif = qobject_cast<TfrmNotif*>(w)) out.save(*notif, "message_window");
    }

    // Declared before the windows that are given it, so it is destroyed after them; the same holds
    // for the options.
    WindowLanguage language(library, programDir);
    ProgramOptions options;
    TfrmAbout about(options, language, [] { return false; }, nullptr);
    about.show();
    out.save(about, "about");
    TfrmSendMail sendMail(head.cycle().replyQueue(), options, language, nullptr);
    sendMail.show();
    out.save(sendMail, "send_mail");
    TfrmWebMsg news(language, nullptr);
    news.setNewsText("Parvolant 32 news\r\n\r\nA new version is out. <b>Markup</b> stays text.\r\n");
    news.show();
    out.save(news, "news");

    // When the dialog does not open, its pictures are left out and the run still ends with 0.
    if (head.openPropertiesDialog()) {
        QWidget* dialog = head.propertiesDialog()->widget();
        dialog->show();
        waitFor([] { return false; }, 100);
        // The mailbox page with a mailbox chosen, so its fields show.
        if (auto* mailboxes = dialog->findChild<QListWidget*>(QStringLiteral("lstUser")))
            mailboxes->setCurrentRow(0);
        if (auto* pages = dialog->findChild<QTabWidget*>()) {
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                waitFor([] { return false; }, 30);
                // Two digits keep the files in page order: the first page, if captioned "Addresses
                // / Paths", becomes properties_01_addresses_paths.
                out.save(*dialog, QStringLiteral("properties_%1_%2")
                                      .arg(i + 1, 2, 10, QChar('0'))
                                      .arg(fileNamePart(pages->tabText(i))));
            }
        } else {
            out.save(*dialog, "properties");
        }
    }
    return 0;
}

}  // namespace
}  // namespace prv

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prvln32-render DIR\n");
        return 2;
    }
    // Has to be set before QApplication is built, which loads the platform plugin. A platform
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt would otherwise ask the application to quit when the last visible window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    return prv::render(QString::fromLocal8Bit(argv[1]));
}
