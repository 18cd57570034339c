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

// "$XDG_CONFIG_HOME/parvolant32/" (default "~/.config/parvolant32/"), created
// private to the user when missing.
std::string userConfigDirectory();

bool isWritableDirectory(const std::string& dir);

// The program directory when it is writable, else userConfigDirectory().
std::string writableDirectoryFor(const std::string& programDir);

}  // namespace prv
