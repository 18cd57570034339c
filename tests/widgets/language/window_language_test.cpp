/*
 * Checks that window captions change language and return to English, that text holding data stays
 * as it is, and that help opens in the language in use. TestWindow builds the controls and
 * compares them with one column of captions.h; the language libraries answer from the same table.
 * The window tests set up a LanguageLibrary, adopt windows into a WindowLanguage and switch it,
 * comparing after the steps. The help tests put small pages in a temporary directory and let
 * either a recording script or the desktop's own xdg-open receive the request. Openers and message
 * boxes answer while events run, so those tests wait for a result.
 */
#include <algorithm>
#include "widgets/language/window_language.h"
#include "widgets/language/help_topic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "tests/widgets/language/captions.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

// Failures show the text, not its UTF-16 units.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace prv {
namespace {

using captions::Caption;

// Library file names, looked up in the directory given to LanguageLibrary. The help page takes its
// name from them too: swedish.so leads to prv32swe.html.
const char* const kSwedish = "swedish.so";
const char* const kGerman = "german.so";

// The captions are UTF-8 bytes, so the controls and the expected values both pass through here;
// decoding one side differently would break the comparison for letters outside ASCII.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// One control of every kind that is translated, and beside them controls
// holding the same English words that must stay as they are.
struct TestWindow {
    // Declared first, so that it exists before the controls that take its address as parent. It
    // deletes them when it goes; the pointers below own nothing.
    QWidget window;
    QPushButton* button = new QPushButton(text(captions::kButton.english), &window);
    QGroupBox* group = new QGroupBox(text(captions::kGroup.english), &window);
    QCheckBox* checkBox = new QCheckBox(text(captions::kCheckBox.english), group);
    QRadioButton* radio = new QRadioButton(text(captions::kRadio.english), group);
    QLabel* label = new QLabel(text(captions::kLabel.english), group);
    QTabWidget* tabs = new QTabWidget(&window);
    QMenu* menu = new QMenu(&window);
    QAction* menuItem = menu->addAction(text(captions::kMenuItem.english));
    QMenu* submenu = menu->addMenu(text(captions::kSubmenu.english));
    QAction* submenuItem = submenu->addAction(text(captions::kSubmenuItem.english));

    // These hold the words of a menu item that the library does know, so a translation that
    // reached them would show up in expectDataUntouched.
    QLineEdit* edit = new QLineEdit(text(captions::kMenuItem.english), &window);
    QListWidget* list = new QListWidget(&window);
    QComboBox* combo = new QComboBox(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(text(captions::kMenuItem.english), &window);
    // A window of its own: it is translated when it adopts itself.
    QDialog* dialog = new QDialog(&window);
    QLabel* dialogLabel = new QLabel(text(captions::kLabel.english), dialog);

    TestWindow() {
        window.setWindowTitle(text(captions::kTitle.english));
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(checkBox);
        groupLayout->addWidget(radio);
        groupLayout->addWidget(label);
        tabs->addTab(new QWidget, text(captions::kFirstTab.english));
        tabs->addTab(new QWidget, text(captions::kSecondTab.english));
        // An entry without a caption, so that a walk over the menu also meets one with nothing to
        // translate.
        menu->addSeparator();
        list->addItem(text(captions::kMenuItem.english));
        combo->addItem(text(captions::kMenuItem.english));
        button->setToolTip(text(captions::kMenuItem.english));
        auto* layout = new QVBoxLayout(&window);
        // The casts give the braced list a single element type; from the different control classes
        // the loop could not deduce one.
        for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(group), static_cast<QWidget*>(tabs),
                           static_cast<QWidget*>(edit), static_cast<QWidget*>(list), static_cast<QWidget*>(combo),
                           static_cast<QWidget*>(memo)}) {
            layout->addWidget(w);
        }
    }

    // Every translated caption in the column of one language.
    void expectCaptions(const char* Caption::*language) const {
        // The pointer to member picks the column: with &Caption::german, kTitle.*language reads
        // kTitle.german. One function thus serves every language in the table.
        EXPECT_EQ(window.windowTitle(), text(captions::kTitle.*language));
        EXPECT_EQ(button->text(), text(captions::kButton.*language));
        EXPECT_EQ(group->title(), text(captions::kGroup.*language));
        EXPECT_EQ(checkBox->text(), text(captions::kCheckBox.*language));
        EXPECT_EQ(radio->text(), text(captions::kRadio.*language));
        EXPECT_EQ(label->text(), text(captions::kLabel.*language));
        EXPECT_EQ(tabs->tabText(0), text(captions::kFirstTab.*language));
        EXPECT_EQ(tabs->tabText(1), text(captions::kSecondTab.*language));
        EXPECT_EQ(menuItem->text(), text(captions::kMenuItem.*language));
        EXPECT_EQ(submenu->title(), text(captions::kSubmenu.*language));
        EXPECT_EQ(submenuItem->text(), text(captions::kSubmenuItem.*language));
    }

    void expectDataUntouched() const {
        const QString english = text(captions::kMenuItem.english);
        EXPECT_EQ(edit->text(), english);
        EXPECT_EQ(list->item(0)->text(), english);
        EXPECT_EQ(combo->itemText(0), english);
        EXPECT_EQ(memo->toPlainText(), english);
        EXPECT_EQ(button->toolTip(), english);
        // The dialog is a child of the window, yet its label must stay English, because the tests
        // adopt or translate the outer window and not the dialog.
        EXPECT_EQ(dialogLabel->text(), text(captions::kLabel.english));
    }
};

// Calls the two translating functions directly, without a WindowLanguage. The way back relies on
// translate_back, which finds a caption in the translated column and gives its English, and hands
// back unchanged what it does not find.
TEST(TranslateWindow, TranslatesCaptionsAndLeavesDataAndChildWindowsAlone) {
    LanguageLibrary swedish(PRV_TEST_PROGRAM_DIR);
    ASSERT_TRUE(swedish.setLanguage(kSwedish));
    TestWindow w;

    translateWindow(w.window, swedish);
    // Asserted before the captions are compared: with no library loaded they would stay English,
    // and a long list of mismatches would hide the cause.
    ASSERT_TRUE(swedish.isLoaded());
    w.expectCaptions(&Caption::swedish);
    w.expectDataUntouched();

    translateWindowBack(w.window, swedish);
    w.expectCaptions(&Caption::english);
    w.expectDataUntouched();
}

// The library and the WindowLanguage are declared before the windows, so the windows are destroyed
// first, while what adopted them still exists.
TEST(WindowLanguage, SwitchHandsTheNewLibraryEnglish) {
    LanguageLibrary library(PRV_TEST_PROGRAM_DIR);
    WindowLanguage language(library, PRV_TEST_PROGRAM_DIR);
    TestWindow open;
    language.adopt(open.window);
    open.expectCaptions(&Caption::english);

    // The captions go from English to Swedish, back to English and on to German, since translate
    // searches the english column and returns unknown text unchanged.
    language.switchLanguage(kSwedish);
    open.expectCaptions(&Caption::swedish);
    // The German library knows no Swedish: German captions came from English.
    language.switchLanguage(kGerman);
    open.expectCaptions(&Caption::german);
    open.expectDataUntouched();
    EXPECT_EQ(library.languageFileName(), kGerman);

    // Opened after the switch, this window starts with English captions and gets the German ones
    // on adoption, without another switch.
    TestWindow later;
    language.adopt(later.window);
    later.expectCaptions(&Caption::german);
    // A second adopt must not translate the German captions again.
    language.adopt(later.window);
    later.expectCaptions(&Caption::german);
}

TEST(WindowLanguage, SwitchingBackRestoresTheStoredLanguage) {
    LanguageLibrary library(PRV_TEST_PROGRAM_DIR);
    // Set before the WindowLanguage exists, as a stored setting would be, so the first adoption
    // already translates.
    library.setLanguage(kSwedish);
    WindowLanguage language(library, PRV_TEST_PROGRAM_DIR);
    TestWindow w;
    language.adopt(w.window);
    w.expectCaptions(&Caption::swedish);

    language.switchLanguage(kGerman);  // previewed in the dialog
    language.switchLanguage(kSwedish);  // cancelled: the stored language again
    w.expectCaptions(&Caption::swedish);
    // An empty name means English: the captions go back and no library stays loaded.
    language.switchLanguage("");
    w.expectCaptions(&Caption::english);
    EXPECT_FALSE(library.isLoaded());
}

// Adopts three windows and ends two of them in different ways, one destroyed outright and one
// deleted by its own close. The switches afterwards must reach the third without touching the two
// that are gone.
TEST(WindowLanguage, ClosedWindowsAreForgotten) {
    LanguageLibrary library(PRV_TEST_PROGRAM_DIR);
    WindowLanguage language(library, PRV_TEST_PROGRAM_DIR);
    // Held by pointer so that it can be destroyed in the middle of the test, while the
    // WindowLanguage lives on.
    auto closed = std::make_unique<TestWindow>();
    auto deletedOnClose = new QDialog;
    deletedOnClose->setAttribute(Qt::WA_DeleteOnClose);
    deletedOnClose->setWindowTitle(text(captions::kTitle.english));
    TestWindow open;
    language.adopt(closed->window);
    language.adopt(*deletedOnClose);
    language.adopt(open.window);
    closed.reset();
    deletedOnClose->show();
    deletedOnClose->close();
    // Closing with WA_DeleteOnClose only posts the deletion. Sending the posted event here deletes
    // the dialog before the switch; after this line deletedOnClose must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    language.switchLanguage(kSwedish);
    open.expectCaptions(&Caption::swedish);
    // A second switch also takes the way back to English, so both directions run after the windows
    // have gone.
    language.switchLanguage(kGerman);
    open.expectCaptions(&Caption::german);
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before the next line looks for it.
void writeFile(const std::string& path) { std::ofstream(path) << "<html></html>\n"; }

// The page name is prv32, up to three letters of the library name in lower case, and .html:
// Swedish.so gives prv32swe.html and sw gives prv32sw.html. If that page is absent or the library
// name is refused, prv32eng.html is chosen. The English row shows that an empty name does not pick
// prv32.html, even when it is there.
TEST(WindowLanguage, HelpFileFollowsTheLibraryName) {
    struct Row {
        const char* name;
        const char* library;
        const char* present;  // besides prv32eng.html; may be null
        const char* chosen;
    };
    const Row rows[] = {
        {"English", "", "prv32.html", "prv32eng.html"},
        {"swedish with its help", "swedish.so", "prv32swe.html", "prv32swe.html"},
        {"swedish without its help", "swedish.so", nullptr, "prv32eng.html"},
        {"capitalised library name", "Swedish.so", "prv32swe.html", "prv32swe.html"},
        {"name shorter than three letters", "sw", "prv32sw.html", "prv32sw.html"},
        {"name refused by the library", "../swedish.so", nullptr, "prv32eng.html"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir dir("prv-help");
        writeFile(dir.file("prv32eng.html"));
        if (row.present) writeFile(dir.file(row.present));
        LanguageLibrary library(dir.path().string());
        // The trailing slash is deliberate input: other tests pass the directory without one, and
        // both forms must give the path that dir.file builds.
        WindowLanguage language(library, dir.path().string() + "/");
        language.switchLanguage(row.library);
        EXPECT_EQ(language.helpFile(), dir.file(row.chosen));
    }
}

// No switch is made here: the constructor alone has to take the page from the language already set
// in the library. The English page is not written, so the result cannot come from the fallback
// file being present.
TEST(WindowLanguage, HelpStartsWithTheStoredLanguage) {
    test::TempDir dir("prv-help");
    writeFile(dir.file("prv32swe.html"));
    LanguageLibrary library(dir.path().string());
    library.setLanguage(kSwedish);
    WindowLanguage language(library, dir.path().string());
    EXPECT_EQ(language.helpFile(), dir.file("prv32swe.html"));
}

// An opener in place of the desktop's: it keeps what it was asked to open.
struct RecordingOpener {
    // Writes a shell script named xdg-open that appends its first argument as one line to the file
    // "opened" and ends with the given status. Appending keeps both lines when two openers run at
    // once, and the script needs the execute permission to be started.
    explicit RecordingOpener(int status = 0) {
        const std::string script = bin.file("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << bin.file("opened") << "'\nexit " << status
                              << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    QStringList opened() const {
        QFile f(QString::fromStdString(bin.file("opened")));
        // The file appears with the first call of the script, so failing to open it means that
        // nothing has been opened yet.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Must stay declared before path, which puts this directory at the front of PATH. Both are
    // ready when the constructor body runs, so the script can be written there.
    test::TempDir bin{"prv-opener"};
    // The first directory wins in the search, so the script is found before an installed xdg-open;
    // the others remain for the shell.
    test::ScopedEnvironment path{"PATH", bin.path().string() + ":/usr/bin:/bin"};
};

TEST(WindowLanguage, ShowHelpOpensTheHelpFileAtTheContext) {
    test::TempDir dir("prv help");  // a blank in the path as well
    writeFile(dir.file("prv32swe.html"));
    LanguageLibrary library(dir.path().string());
    WindowLanguage language(library, dir.path().string());
    language.switchLanguage(kSwedish);
    RecordingOpener opener;

    language.showHelp(3);
    language.showHelp(12);
    // Each opener is a process of its own, so the test polls the recorded lines until both have
    // arrived.
    ASSERT_TRUE(test::waitUntil([&] { return opener.opened().size() == 2; })) << opener.opened().join(' ').toStdString();

    // The opener would drop a fragment: each topic is a page of its own that
    // leads on to the help file at the topic. The two openers run side by
    // side, so either may have written first.
    const QStringList pages = opener.opened();
    QByteArrayList leadsTo;
    for (const QString& name : pages) {
        QFile page(name);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
        leadsTo.push_back(page.readAll());
    }
    // Each topic must appear in exactly one page. Since context-3 is not the beginning of
    // context-12, the search by substring cannot confuse the two.
    for (const char* context : {"context-3", "context-12"}) {
        QUrl topic = QUrl::fromLocalFile(QString::fromStdString(dir.file("prv32swe.html")));
        topic.setFragment(QString::fromLatin1(context));
        // The encoded form is compared because the address stands in the page that way: the blank
        // in "prv help" becomes %20.
        const QByteArray target = "url=" + topic.toEncoded();
        EXPECT_EQ(std::count_if(leadsTo.begin(), leadsTo.end(), [&](const QByteArray& text) { return text.contains(target); }), 1)
            << target.toStdString();
    }
    // Different names show that the second request did not overwrite the page the first opener may
    // still be about to read.
    EXPECT_NE(pages[0], pages[1]);
}

// The desktop's own opener, on a desktop with no browser at all: a message
// names what is missing and the file to open by hand.
TEST(WindowLanguage, HelpWithoutABrowserSaysSo) {
    test::TempDir dir("prv-help-nobrowser");
    writeFile(dir.file("prv32eng.html"));
    LanguageLibrary library(dir.path().string());
    WindowLanguage language(library, dir.path().string());
    const std::string empty = dir.file("empty");
    std::filesystem::create_directories(empty);
    // Points the desktop's configuration at an empty directory and names a browser that does not
    // exist, so that xdg-open finds nothing to start whatever is set up on the machine running the
    // test.
    test::ScopedEnvironment env[] = {
        {"HOME", empty}, {"XDG_DATA_HOME", empty}, {"XDG_DATA_DIRS", empty}, {"XDG_CONFIG_HOME", empty},
        {"XDG_CONFIG_DIRS", empty}, {"XDG_CURRENT_DESKTOP", std::nullopt}, {"DESKTOP_SESSION", std::nullopt},
        {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"BROWSER", "prv-no-such-browser"},
        {"MAILCAPS", dir.file("no-mailcap")}, {"PATH", "/usr/bin:/bin"}};
    // Searched after PATH has been set above, so this finds the program that showHelp would start.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) << "xdg-utils is needed";

    QString shown;
    QTimer answer;
    // A modal box waits in an event loop of its own, so the test cannot answer it from the next
    // statement. The timer fires inside that loop, notes the text and accepts the box; without it
    // the test would hang.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    answer.start(5);
    language.showHelp(1);
    ASSERT_TRUE(test::waitUntil([&] { return !shown.isEmpty(); })) << "no message";
    EXPECT_TRUE(shown.startsWith(QString::fromLatin1(kNoHelpBrowserText))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QString::fromStdString(dir.file("prv32eng.html")))) << shown.toStdString();

    // An opener that did its work says nothing.
    shown.clear();
    // Now the recording script stands before the real opener in PATH and ends with status 0.
    RecordingOpener opener;
    language.showHelp(2);
    ASSERT_TRUE(test::waitUntil([&] { return opener.opened().size() == 1; }));
    // The script writes its line before it exits, so the line alone does not show that its result
    // has been handled. The pause leaves time for a message that should not come.
    QTest::qWait(200);
    EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
}

TEST(WindowLanguage, HelpTopicPageEscapesTheAddressAndFallsBack) {
    test::TempDir dir("prv-help");
    // The help file is not created, as only its address matters here. The name holds quotes, angle
    // brackets and an ampersand, which have a meaning of their own in HTML.
    const QString helpFile = QString::fromStdString(dir.file("a\"b'<c>&.html"));
    const QUrl page = helpTopicUrl(helpFile, 7, QString::fromStdString(dir.path().string()));
    QFile file(page.toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("b'<c>")) << text.toStdString();
    EXPECT_FALSE(text.contains("a\"b")) << "a quote would end the attribute";
    EXPECT_TRUE(text.contains("#context-7"));

    // In a directory that does not exist the topic page cannot be written. The address then leads
    // to the help file directly, and the topic survives as the fragment.
    const QUrl direct = helpTopicUrl(helpFile, 7, QString::fromStdString(dir.path().string() + "/missing"));
    EXPECT_EQ(direct.toLocalFile(), helpFile) << "no page: the help file itself";
    EXPECT_EQ(direct.fragment(), "context-7");
}

}  // namespace
}  // namespace prv

