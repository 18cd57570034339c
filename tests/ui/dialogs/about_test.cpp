// The about box through its real widgets.
#include "ui/dialogs/tfrm_about.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "tests/ui/dialogs/dialogs_fixture.h"

namespace prv {
namespace {

using test::control;
using test::utf8;

// Stands in for the browser: records the addresses it was asked to open.
class BrowserSpy : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot's name, so "open" must match the slot below. Only these two
    // schemes are caught; other addresses would still go to the system.
    BrowserSpy() {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    // The handlers are registered for the whole process, so they are taken back for the tests that
    // follow.
    ~BrowserSpy() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The address that the tests expect both in the text and in the click.
ProgramOptions options() {
    ProgramOptions o;
    o.homePage = "http://home.example/prv/";
    return o;
}

struct AboutBox {
    explicit AboutBox(const char* library = "", bool firstRunAtStart = false)
        : lang(library), firstRun(firstRunAtStart) {
        // The callback reads the member each time it is asked, so a test can end or restart the
        // first run while the box is open.
        box = new TfrmAbout(options(), lang.language, [this] { return firstRun; });
        txtHTML = control<QLineEdit>(*box, "txtHTML");
        cmdClose = control<QPushButton>(*box, "cmdClose");
    }
    // The box may have deleted itself on closing; the QPointer is then null and the delete does
    // nothing.
    ~AboutBox() { delete box.data(); }

    // Delivers the event directly and at once, so the box refreshes its texts without depending on
    // the window manager.
    void activate() {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(box, &activation);
    }

    test::DialogLanguage lang;
    bool firstRun;
    // Becomes null when the box is deleted. The two control pointers below do not, so they must
    // not be used after that.
    QPointer<TfrmAbout> box;
    QLineEdit* txtHTML = nullptr;
    QPushButton* cmdClose = nullptr;
};

TEST(AboutBox, ShowsTheProgramTextsAndTheHomePage) {
    AboutBox about;
    about.box->show();
    TfrmAbout& box = *about.box;
    EXPECT_EQ(box.windowTitle(), "About Parvolant 32");
    EXPECT_FALSE(box.isModal());
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint) << "no border icons";

    struct Row {
        const char* name;
        const char* text;
    };
    const Row rows[] = {
        {"Label1", "Parvolant 32"},
        {"lblVersion", "Ver: 2.21"},
        {"Label3", "For help on an item, just let the mouse pointer rest over it."},
        {"Label4", "See the Parvolant home page for the latest updates, changes"},
        {"Label5", "and help with troubleshooting. Remember to check back often."},
    };
    for (const Row& row : rows) {
        QLabel* label = control<QLabel>(box, row.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), row.text) << row.name;
        // One pixel of tolerance covers the rounding when a width is halved.
        EXPECT_LE(std::abs(label->geometry().center().x() - box.width() / 2), 1) << row.name << " is centred";
    }
    EXPECT_TRUE(control<QLabel>(box, "Label1")->font().bold());
    QLabel* lblCopy = control<QLabel>(box, "lblCopy");
    ASSERT_NE(lblCopy, nullptr);
    // Only its presence is checked, not its wording.
    EXPECT_FALSE(lblCopy->text().isEmpty());

    EXPECT_EQ(about.txtHTML->text(), "The URL is: http://home.example/prv/");
    EXPECT_EQ(about.txtHTML->toolTip(), "Click here to start your browser!");
    EXPECT_EQ(about.cmdClose->text(), "&Close");
    EXPECT_LE(std::abs(about.cmdClose->geometry().center().x() - box.width() / 2), 1);

    const QPoint screenCentre = box.screen()->availableGeometry().center();
    // Measured on the frame, not the client area, with four pixels allowed for both directions
    // together.
    EXPECT_LE((box.frameGeometry().center() - screenCentre).manhattanLength(), 4) << "centred on the screen";

    // The address is read, not edited: the button has the focus, no caret
    // blinks in the address.
    box.activateWindow();
    // Without an active window there is no focus widget, so the focus checks below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_EQ(QApplication::focusWidget(), about.cmdClose);
    EXPECT_FALSE(about.txtHTML->hasFocus());
    // Saving does not create directories, so the folder for the picture is made first.
    QDir().mkpath(QStringLiteral(PRV_BINARY_DIR "/renders"));
    EXPECT_TRUE(box.grab().save(QStringLiteral(PRV_BINARY_DIR "/renders/about.png")));
}

TEST(AboutBox, ButtonReadsContinueWhileTheFirstRunSetupLasts) {
    AboutBox about("", true);
    about.box->show();
    EXPECT_EQ(about.cmdClose->text(), "&Continue");
    // Setup finished while the box was open: the next activation shows it.
    about.firstRun = false;
    about.activate();
    EXPECT_EQ(about.cmdClose->text(), "&Close");
    // The caption follows the state in both directions, not just from Continue to Close.
    about.firstRun = true;
    about.activate();
    EXPECT_EQ(about.cmdClose->text(), "&Continue");
}

TEST(AboutBox, TypingIntoTheAddressHasNoLastingEffect) {
    AboutBox about;
    about.box->show();
    const QString shown = about.txtHTML->text();
    // Three ways to change the text are tried: typing, deleting the selection and setText(). The
    // last works even on a read-only line edit, so the box has to restore the text itself.
    QTest::keyClicks(about.txtHTML, "typed");
    EXPECT_EQ(about.txtHTML->text(), shown);
    about.txtHTML->selectAll();
    QTest::keyClick(about.txtHTML, Qt::Key_Delete);
    EXPECT_EQ(about.txtHTML->text(), shown);
    about.txtHTML->setText(QStringLiteral("http://elsewhere.example/"));
    EXPECT_EQ(about.txtHTML->text(), shown);
}

TEST(AboutBox, ClickOnTheAddressOpensTheHomePage) {
    // Made before the box and therefore destroyed after it, so the handlers are in place for as
    // long as the box can open an address.
    BrowserSpy browser;
    AboutBox about;
    about.box->show();
    QTest::mouseClick(about.txtHTML, Qt::LeftButton);
    // Exactly one address for one click, and the assertion guards first() against an empty list.
    // The address opened lacks the words shown before it.
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.first(), QUrl(QStringLiteral("http://home.example/prv/")));
}

TEST(AboutBox, CloseButtonClosesAndFreesTheBox) {
    AboutBox about;
    about.box->show();
    QTest::mouseClick(about.cmdClose, Qt::LeftButton);
    // Closing may free the box at once or only hide it until the postponed deletion runs; both are
    // accepted here.
    EXPECT_TRUE(about.box.isNull() || !about.box->isVisible());
    // No event loop runs in the test, so the postponed deletion has to be delivered by hand.
    test::deletePostponed();
    EXPECT_TRUE(about.box.isNull());
}

TEST(AboutBox, TranslatedThroughTheLanguageLibrary) {
    struct Row {
        bool firstRun;
        const char* button;
    };
    // The button has a caption of its own for each state, and both must be translated.
    for (const Row& row : {Row{false, "&St\xC3\xA4ng"}, Row{true, "&Forts\xC3\xA4tt"}}) {
        AboutBox about("swedish.so", row.firstRun);
        about.box->show();
        EXPECT_EQ(about.box->windowTitle(), "Om Parvolant 32");
        // The library knows only "The URL is:", so the words are translated apart from the address
        // that follows them.
        EXPECT_EQ(about.txtHTML->text(), utf8("Adressen \xC3\xA4r: http://home.example/prv/"));
        EXPECT_EQ(about.txtHTML->toolTip(), utf8("Klicka h\xC3\xA4r!"));
        EXPECT_EQ(about.cmdClose->text(), utf8(row.button));
        // Texts the library does not know stay English.
        EXPECT_EQ(control<QLabel>(*about.box, "lblVersion")->text(), "Ver: 2.21");
    }
}

TEST(AboutBox, FollowsALanguageSwitchWhileOpen) {
    AboutBox about;
    about.box->show();
    about.lang.language.switchLanguage("swedish.so");
    // The texts are checked after an activation, the moment at which the box brings them up to
    // date.
    about.activate();
    EXPECT_EQ(about.box->windowTitle(), "Om Parvolant 32");
    EXPECT_EQ(about.txtHTML->text(), utf8("Adressen \xC3\xA4r: http://home.example/prv/"));
    EXPECT_EQ(about.cmdClose->text(), utf8("&St\xC3\xA4ng"));
    EXPECT_EQ(about.txtHTML->toolTip(), utf8("Klicka h\xC3\xA4r!"));
    // The empty name switches back to English, which must also undo the text put together from
    // words and address.
    about.lang.language.switchLanguage("");
    about.activate();
    EXPECT_EQ(about.txtHTML->text(), "The URL is: http://home.example/prv/");
    EXPECT_EQ(about.cmdClose->text(), "&Close");
}

}  // namespace
}  // namespace prv

#include "about_test.moc"
