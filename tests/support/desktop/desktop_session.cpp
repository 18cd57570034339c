/*
 * Starts a script that brings up a display and a session bus, and hands their addresses to
 * programs under test as environment entries. The services wanted become command-line switches,
 * and the display and bus are known only after the script's ready line has been read. Script and
 * services share a directory below the temporary one, from which the logs are gathered when a test
 * fails.
 */
#include "tests/support/desktop/desktop_session.h"

#include <cstdlib>

#include "tests/support/servers/file_text.h"

namespace prv::test {

DesktopSession::DesktopSession(const DesktopServices& services) {
    std::vector<std::string> args{(dir_.path() / "session").string()};
    if (services.windowManager) args.push_back("--window-manager");
    if (services.xembedTray) args.push_back("--xembed-tray");
    if (services.sniWatcher) args.push_back("--sni-watcher");
    if (!services.notifications.empty()) args.push_back("--notifications=" + services.notifications);
    if (!services.notificationCaps.empty())
        args.push_back("--notification-caps=" + services.notificationCaps);
    script_ = std::make_unique<ScriptServer>(serverScript("desktop_session.py"), args,
                                             dir_.path() / "session.err", std::chrono::seconds(90));
    display_ = script_->readyLine()["display"].string();
    bus_ = script_->readyLine()["bus"].string();
}

// Made to be passed as the extra environment of a child. The platform is named outright, so Qt
// can't pick Wayland from the user's session.
std::vector<std::string> DesktopSession::env() const {
    std::vector<std::string> env{"DISPLAY=" + display_, "DBUS_SESSION_BUS_ADDRESS=" + bus_,
                                 "QT_QPA_PLATFORM=xcb", "XDG_SESSION_TYPE=x11"};
    // The X keyboard library copies bounded, unterminated names with
    // strndup, which strict string checks misreport as an overflow.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) {
        std::string options = asan;
        // 22 is the length of "strict_string_checks=1". The replacement no longer matches the
        // search, so the loop ends; the other options are kept.
        for (std::size_t at; (at = options.find("strict_string_checks=1")) != std::string::npos;)
            options.replace(at, 22, "strict_string_checks=0");
        env.push_back("ASAN_OPTIONS=" + options);
    }
    return env;
}

std::string DesktopSession::logs() const {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "session")) {
        // The script's own session.err lies beside this directory, not in it, so it is not part of
        // the text.
        if (entry.path().extension() != ".log") continue;
        text += "--- " + entry.path().filename().string() + "\n" +
                readFileText(entry.path()).value_or("") + "\n";
    }
    return text;
}

}  // namespace prv::test
