/*
 * Turns the checker's arguments into a CheckCommand, or into one line saying why they cannot be
 * used. A single pass sets the flags and the action and collects the other words; the rules that
 * concern several arguments are tested after it, so options may come in any order. Nothing is read
 * from disk here: names are passed on as they were typed.
 */
#include "tools/check/command_line.h"

namespace prv {

const char* const kCheckUsage =
    "usage: prvln32-check [/logall] [--header-cache] [SETTINGS_DIR]\n"
    "       prvln32-check --export FILE [--with-secrets] [SETTINGS_DIR]\n"
    "       prvln32-check --import FILE [SETTINGS_DIR]\n"
    "       prvln32-check --sign-in MAILBOX [SETTINGS_DIR]\n"
    "\n"
    "Checks every mailbox once, prints the header lines and the status.\n"
    "--header-cache keeps the headers of servers that list unique ids in\n"
    "headers.cache in the settings directory, so that the next run asks\n"
    "only for new messages. --export - writes to standard output; the\n"
    "passwords are written only with --with-secrets. --sign-in signs the\n"
    "OAuth 2.0 mailbox of that name in at its provider.\n"
    "Exit status: 0 mail waiting, 1 no mail, 2 no server answered,\n"
    "3 bad or missing settings, 4 usage error, 5 some mailbox failed or\n"
    "some mail was not sent (what may still go waits for the next run).\n";

std::optional<CheckCommand> parseCheckCommand(const std::vector<std::string>& args,
                                              std::string& error) {
    CheckCommand cmd;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "/logall") {
            cmd.logAll = true;
        } else if (a == "--header-cache") {
            cmd.headerCache = true;
        } else if (a == "--help" || a == "-h") {
            cmd.action = CheckCommand::Action::Help;
        } else if (a == "--with-secrets") {
            cmd.withSecrets = true;
        } else if (a == "--export" || a == "--import" || a == "--sign-in") {
            // Check is the starting value and Help gives way, so "--help --export f" exports,
            // while "--export f --import g" is refused.
            if (cmd.action != CheckCommand::Action::Check && cmd.action != CheckCommand::Action::Help) {
                error = "only one of --export, --import and --sign-in may be given";
                return std::nullopt;
            }
            // The next argument is taken as the value whatever it looks like, which is how
            // "--export -" gets its "-".
            if (i + 1 >= args.size()) {
                error = a + (a == "--sign-in" ? " needs a mailbox" : " needs a file name");
                return std::nullopt;
            }
            if (a == "--sign-in") {
                cmd.action = CheckCommand::Action::SignIn;
                cmd.mailbox = args[++i];
            } else {
                cmd.action = a == "--export" ? CheckCommand::Action::Export : CheckCommand::Action::Import;
                cmd.file = args[++i];
            }
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            rest.push_back(a);
        }
    }
    // Tested after the loop, so that "--with-secrets --export f" is accepted as well.
    if (cmd.withSecrets && cmd.action != CheckCommand::Action::Export) {
        error = "--with-secrets goes with --export";
        return std::nullopt;
    }
    if (rest.size() > 1) {
        error = "more than one settings directory given";
        return std::nullopt;
    }
    // Left empty when no directory was given; runHeadless then falls back to the default one.
    if (!rest.empty()) cmd.settingsDir = rest.front();
    return cmd;
}

}  // namespace prv
