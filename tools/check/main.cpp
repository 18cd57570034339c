// prvln32-check: one check of every mailbox without a display.
#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/check/command_line.h"
#include "tools/check/headless_check.h"

int main(int argc, char** argv) {
    // Qt's own event dispatcher: a check is one round trip per message, and
    // the GLib one adds a wake-up write and read to each.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto command = prv::parseCheckCommand(args, error);
    if (!command) {
        std::fprintf(stderr, "prvln32-check: %s\n%s", error.c_str(), prv::kCheckUsage);
        return prv::kUsage;
    }
    if (command->action == prv::CheckCommand::Action::Help) {
        std::fputs(prv::kCheckUsage, stdout);
        return 0;
    }
    return prv::runHeadless(*command);
}
