#pragma once
// "prvln32.ini", section "Program": the hosts the program talks to on its
// own behalf. The program directory's file comes with the program; one in
// the settings directory overrides it key by key. Missing keys keep the
// built-in values.
#include <map>
#include <span>
#include <string>

#include "core/ports/program_options.h"

namespace prv {

struct ProgramOptionKey {
    const char* key;
    std::string ProgramOptions::*field;
};

// Every option with its key, in the order the files and the text export list them.
std::span<const ProgramOptionKey> programOptionKeys();
const ProgramOptionKey* findProgramOptionKey(std::string_view key);

// settingsDir (ending in "/") may be empty: the program directory's file only.
ProgramOptions loadProgramOptions(const std::string& programDir, const std::string& settingsDir = {});

// Writes the values into the settings directory's "prvln32.ini", keeping its
// other keys; false when the file cannot be written.
bool updateProgramOptionsFile(const std::string& settingsDir,
                              const std::map<std::string, std::string>& values);

}  // namespace prv
