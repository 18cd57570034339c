#pragma once
// The system's uninstall entry names this installation: its directory and
// the command that removes it. The entry is updated only where the
// installation created it.
#include <string>

#include "core/ports/registry.h"

namespace prv {

// When the uninstall key exists: "DisplayName" = "Parvolant 32 (" + program
// directory + ")" and "UninstallString" = the quoted program path followed
// by " /uninstall". False when there is no key or it cannot be written.
bool registerForRemoval(Registry& registry, const std::string& programDir, const std::string& programPath);

}  // namespace prv
