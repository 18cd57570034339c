#include "widgets/language/window_language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "widgets/common/desktop_opener.h"
#include "widgets/common/display_text.h"
#include "widgets/common/message_box.h"
#include "widgets/language/help_topic.h"

namespace prv {

namespace {

using TextFunction = std::function<std::string(std::string_view)>;

QString converted(const QString& text, const TextFunction& convert) {
    if (text.isEmpty()) return text;
    return displayText(convert(storedText(text)));
}

// A submenu's title is an action of its parent menu as well: each action
// is converted once.
void convertActions(const QList<QAction*>& actions, QSet<QAction*>& done, const TextFunction& convert) {
    for (QAction* action : actions) {
        if (action->isSeparator() || done.contains(action)) continue;
        done.insert(action);
        action->setText(converted(action->text(), convert));
    }
}

void convertWidget(QWidget& widget, QSet<QAction*>& done, const TextFunction& convert) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(converted(button->text(), convert));
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        label->setText(converted(label->text(), convert));
    } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        group->setTitle(converted(group->title(), convert));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, converted(tabs->tabText(i), convert));
    } else if (auto* menu = qobject_cast<QMenu*>(&widget)) {
        convertActions(menu->actions(), done, convert);
    } else if (auto* bar = qobject_cast<QMenuBar*>(&widget)) {
        convertActions(bar->actions(), done, convert);
    }
}

void convertChildren(QWidget& parent, QSet<QAction*>& done, const TextFunction& convert) {
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget) continue;
        // A dialog parented to this window adopts itself; a menu is a popup
        // window but belongs to the window that owns it.
        if (widget->isWindow() && !qobject_cast<QMenu*>(widget)) continue;
        convertWidget(*widget, done, convert);
        convertChildren(*widget, done, convert);
    }
}

void convertWindow(QWidget& window, const TextFunction& convert) {
    window.setWindowTitle(converted(window.windowTitle(), convert));
    QSet<QAction*> done;
    convertWidget(window, done, convert);
    convertChildren(window, done, convert);
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

std::string inDirectory(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

// "prv32" + the first three letters of the library + ".html"; the English
// file when there is none for the language. Library names are matched as
// given first, then in lower case, since users name them as on a system
// where case does not matter.
std::string chooseHelpFile(const std::string& programDir, const std::string& libraryFileName) {
    const std::string english = inDirectory(programDir, "prv32eng.html");
    if (libraryFileName.empty()) return english;
    std::string prefix = libraryFileName.substr(0, 3);
    const std::string exact = inDirectory(programDir, "prv32" + prefix + ".html");
    if (fileExists(exact)) return exact;
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    const std::string lower = inDirectory(programDir, "prv32" + prefix + ".html");
    return fileExists(lower) ? lower : english;
}

}  // namespace

void translateWindow(QWidget& window, Translator& tr) {
    convertWindow(window, [&tr](std::string_view text) { return tr.translate(text); });
}

void translateWindowBack(QWidget& window, Translator& tr) {
    convertWindow(window, [&tr](std::string_view text) { return tr.translateBack(text); });
}

WindowLanguage::WindowLanguage(LanguageLibrary& library, std::string programDir)
    : library_(library),
      programDir_(std::move(programDir)),
      helpFile_(chooseHelpFile(programDir_, library_.languageFileName())) {}

void WindowLanguage::forgetClosedWindows() {
    std::erase_if(windows_, [](const QPointer<QWidget>& window) { return window.isNull(); });
}

void WindowLanguage::adopt(QWidget& window) {
    forgetClosedWindows();
    // Translating a window twice would feed the library its own answers.
    for (const QPointer<QWidget>& known : windows_) {
        if (known == &window) return;
    }
    windows_.emplace_back(&window);
    translateWindow(window, library_);
}

void WindowLanguage::switchLanguage(const std::string& libraryFileName) {
    forgetClosedWindows();
    for (const QPointer<QWidget>& window : windows_) translateWindowBack(*window, library_);
    // A refused name leaves English, and the English help with it.
    library_.setLanguage(libraryFileName);
    helpFile_ = chooseHelpFile(programDir_, library_.languageFileName());
    for (const QPointer<QWidget>& window : windows_) translateWindow(*window, library_);
}

void WindowLanguage::showHelp(int context, QWidget* parent) const {
    const QString file = QFile::decodeName(QByteArray::fromStdString(helpFile_));
    // The user's runtime directory: private, and emptied at log-out.
    const QUrl page = helpTopicUrl(file, context, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    QWidget* over = parent ? parent : QApplication::activeWindow();
    QObject* owner = over ? static_cast<QObject*>(over) : qApp;
    const QString noBrowser = displayText(library_.translate(kNoHelpBrowserText)) + QLatin1Char('\n') + file;
    const QString target = page.isLocalFile() ? page.toLocalFile() : page.toString(QUrl::FullyEncoded);
    runDesktopOpener(QStringLiteral("xdg-open"), {target}, owner, [over, noBrowser] {
        showMessageBox(over, QMessageBox::Information, QStringLiteral("Parvolant 32"), noBrowser);
    });
}

}  // namespace prv
