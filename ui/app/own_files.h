#pragma once
// The files of a program directory that are the program's own: what the
// install set ships, what the program writes, and the folder files of its
// mailboxes (named by the mailbox identifier). Everything else in the directory belongs to someone else.
#include <string>
#include <vector>

namespace prv {

struct OwnFileRules {
    std::vector<std::string> languageLibraries;  // as the language list found them
};

bool isOwnFileName(const std::string& name, const OwnFileRules& rules);

// The own files lying in dir (names, sorted); subdirectories are never listed.
std::vector<std::string> ownFilesIn(const std::string& dir, const OwnFileRules& rules);

}  // namespace prv
