#include "platform/language/language_library.h"

#include <filesystem>

namespace prv {

namespace {

// Always holds a "/", so that dlopen never searches the library path.
std::string pathInDirectory(const std::string& dir, const std::string& fileName) {
    return (std::filesystem::path(dir.empty() ? "." : dir) / fileName).string();
}

}  // namespace

bool isLanguageFileName(std::string_view fileName) {
    return fileName.find('/') == std::string_view::npos && fileName.find("..") == std::string_view::npos &&
           fileName.find('\0') == std::string_view::npos;
}

LanguageLibrary::LanguageLibrary(std::string programDir) : programDir_(std::move(programDir)) {}

bool LanguageLibrary::setLanguage(std::string_view libraryFileName) {
    std::lock_guard lock(mutex_);
    library_.close();
    loadTried_ = false;
    translate_ = translateBack_ = nullptr;
    const bool allowed = isLanguageFileName(libraryFileName);
    fileName_ = allowed ? std::string(libraryFileName) : std::string();
    return allowed;
}

std::string LanguageLibrary::languageFileName() const {
    std::lock_guard lock(mutex_);
    return fileName_;
}

std::string LanguageLibrary::libraryPath() const {
    std::lock_guard lock(mutex_);
    return fileName_.empty() ? std::string() : pathInDirectory(programDir_, fileName_);
}

bool LanguageLibrary::isLoaded() const {
    std::lock_guard lock(mutex_);
    return library_.isOpen();
}

std::string LanguageLibrary::translate(std::string_view english) {
    return call(&LanguageLibrary::translate_, english);
}

std::string LanguageLibrary::translateBack(std::string_view translated) {
    return call(&LanguageLibrary::translateBack_, translated);
}

void LanguageLibrary::loadOnce() {
    if (loadTried_ || fileName_.empty()) return;
    // A library that fails to load is not tried again until the language changes.
    loadTried_ = true;
    library_ = SharedLibrary(pathInDirectory(programDir_, fileName_));
    translate_ = library_.textFunction(PRV_TRANSLATE_EXPORT);
    translateBack_ = library_.textFunction(PRV_TRANSLATE_BACK_EXPORT);
}

std::string LanguageLibrary::call(prv_text_function LanguageLibrary::*function, std::string_view text) {
    std::lock_guard lock(mutex_);
    loadOnce();
    const prv_text_function f = this->*function;
    if (!f) return std::string(text);
    const std::string argument(text);
    // The answer lives only until the next call into the library: copy it now.
    const char* answer = f(argument.c_str());
    return answer ? std::string(answer) : argument;
}

}  // namespace prv
