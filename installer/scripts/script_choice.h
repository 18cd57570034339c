#pragma once
// Which scripts the installer reads: "files.stp" and the language script named
// by the system language, both in the installer's directory.
#include <string>

namespace prv::installer {

inline constexpr const char* kFilesScriptName = "files.stp";
inline constexpr const char* kScriptExtension = ".stp";
inline constexpr const char* kFallbackScriptBase = "default";
inline constexpr const char* kDefaultLanguage = "eng";

// installerDir ends with "/". The language's script when it exists, else
// "default.stp" (which may not exist either).
std::string languageScriptPath(const std::string& installerDir, const std::string& language);

// "slanguage" of section "intl" in the win.ini stand-in, "eng" when absent.
std::string systemLanguage();

}  // namespace prv::installer
