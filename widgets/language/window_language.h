#pragma once
// Whole windows in the chosen language: captions translated when a window is
// created and translated back and forth when the language changes; the help
// file that goes with the language.
#include <QPointer>
#include <string>
#include <vector>

#include "platform/language/language_library.h"

class QWidget;

namespace prv {

// Shown, with the help file's path after it, when the desktop has no browser.
inline constexpr const char* kNoHelpBrowserText =
    "This desktop has no web browser to show the help in. Install one, or open this file in one:";

// Window caption and the captions of buttons, labels, group boxes, check
// boxes, radio buttons, tab pages and menu items the window owns. Child
// windows other than menus are windows of their own and translate
// themselves.
void translateWindow(QWidget& window, Translator& tr);
void translateWindowBack(QWidget& window, Translator& tr);

class WindowLanguage {
public:
    WindowLanguage(LanguageLibrary& library, std::string programDir);

    Translator& translator() { return library_; }
    LanguageLibrary& library() { return library_; }

    // Every window calls this once it is built; it is translated now and
    // follows later switches while it lives.
    void adopt(QWidget& window);

    // Switch language: open windows back to English with the old library,
    // the new library and help file, then every open window translated.
    void switchLanguage(const std::string& libraryFileName);

    // "prv32" + the first three letters of the library + ".html" in the
    // program directory when it exists, else "prv32eng.html".
    const std::string& helpFile() const { return helpFile_; }
    // Opens the help file at a context number in the desktop's browser; a
    // message over `parent` (the active window when none) says so when the
    // desktop has none.
    void showHelp(int context, QWidget* parent = nullptr) const;

private:
    void forgetClosedWindows();

    LanguageLibrary& library_;
    std::string programDir_;
    std::string helpFile_;
    std::vector<QPointer<QWidget>> windows_;
};

}  // namespace prv
