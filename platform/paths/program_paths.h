#pragma once
// Where the program's files lie. The program directory holds what ships with
// the program (icons, language libraries, help, "defsett.ini", "prvln32.ini")
// and, as long as it is writable, the settings and the logs. An installation
// in a directory the user cannot write (a system bin directory) keeps them in
// the user's configuration directory instead.
#include <string>

namespace prv {

// Directory of the running executable, ending in "/".
std::string executableDirectory();

bool isWritableDirectory(const std::string& dir);

// The program directory when it is writable, else the user's configuration
// directory ("$XDG_CONFIG_HOME/parvolant32/"), created private to the user.
std::string writableDirectoryFor(const std::string& programDir);

}  // namespace prv
