#pragma once
// Translation through the language library chosen in the settings.
#include <mutex>
#include <string>
#include <string_view>

#include "core/ports/translator.h"
#include "platform/language/shared_library.h"

namespace prv {

// A library file name from the settings names a file in the program
// directory and nothing else: no "/" and no "..".
bool isLanguageFileName(std::string_view fileName);

class LanguageLibrary final : public Translator {
public:
    explicit LanguageLibrary(std::string programDir);

    // Chooses the library named by sLanguageDll; "" is English. The old
    // library is unloaded; the new one is loaded by the next translation.
    // A name that is not a plain file name is refused (false) and English
    // is used instead.
    bool setLanguage(std::string_view libraryFileName);

    // "" for English.
    std::string languageFileName() const;
    // Program directory and file name; "" for English.
    std::string libraryPath() const;
    bool isLoaded() const;

    // Texts stay as they are when no library is set, it cannot be loaded,
    // or it lacks the export.
    std::string translate(std::string_view english) override;
    std::string translateBack(std::string_view translated) override;

private:
    std::string call(prv_text_function LanguageLibrary::*function, std::string_view text);
    void loadOnce();

    mutable std::mutex mutex_;
    const std::string programDir_;
    std::string fileName_;
    SharedLibrary library_;
    bool loadTried_ = false;
    prv_text_function translate_ = nullptr;
    prv_text_function translateBack_ = nullptr;
};

}  // namespace prv
