#pragma once
// prvln32 [/uninstall [--yes]] | [SETTINGS_DIR] [/logall] | [/logall]
#include <string>
#include <vector>

namespace prv {

struct StartCommand {
    bool uninstall = false;
    bool assumeYes = false;  // "/uninstall --yes": no question, for scripts
    bool logAll = false;
    std::string settingsDir;  // empty: the default directory
};

// Arguments are compared exactly; anything else first is a settings directory.
StartCommand parseStartCommand(const std::vector<std::string>& args);

}  // namespace prv
