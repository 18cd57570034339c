/*
 * Turns the argument list into a StartCommand; an empty list gives the defaults.
 */
#include "ui/app/start_command.h"

namespace prv {

StartCommand parseStartCommand(const std::vector<std::string>& args) {
    StartCommand command;
    if (args.empty()) return command;
    if (args[0] == "/uninstall") {
        command.uninstall = true;
        command.assumeYes = args.size() > 1 && args[1] == "--yes";
        return command;
    }
    // "/logall" counts in first or second place: "/cfg /logall" sets both fields.
    command.logAll = args[0] == "/logall" || (args.size() > 1 && args[1] == "/logall");
    if (args[0] != "/logall") command.settingsDir = args[0];
    return command;
}

}  // namespace prv
