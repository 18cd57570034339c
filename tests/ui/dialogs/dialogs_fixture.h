#pragma once
// What the dialog tests share: the language of the windows (English or the
// test library "swedish.so" of the test program directory) and lookup of
// controls by name.
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "widgets/language/window_language.h"
#include "platform/language/language_library.h"

// Failures show the text, not its UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace prv::test {

inline QString utf8(const char* text) { return QString::fromUtf8(text); }

struct DialogLanguage {
    explicit DialogLanguage(const char* libraryFileName = "") {
        EXPECT_TRUE(library.setLanguage(libraryFileName));
    }
    LanguageLibrary library{PRV_TEST_PROGRAM_DIR};
    WindowLanguage language{library, PRV_TEST_PROGRAM_DIR};
};

// A control of a window; fails the test when it is missing.
template <typename T>
T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control " << name;
    return found;
}

// Windows closed with WA_DeleteOnClose are deleted now.
inline void deletePostponed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace prv::test
