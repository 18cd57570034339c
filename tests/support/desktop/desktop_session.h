#pragma once
// A private desktop from scripts/servers/desktop_session.py: an Xvfb display,
// a session bus and the tray and notification services asked for. Programs
// started with env() see only these, never the user's desktop.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/servers/script_process.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

struct DesktopServices {
    bool windowManager = false;  // openbox, which frames the windows
    bool xembedTray = false;   // trayer
    bool sniWatcher = false;   // a StatusNotifierWatcher of our own
    std::string notifications; // "", "mock" or "dunst"
    std::string notificationCaps;  // the mock's capabilities; empty: its defaults
};

class DesktopSession {
public:
    explicit DesktopSession(const DesktopServices& services);

    const std::string& display() const { return display_; }
    const std::string& busAddress() const { return bus_; }
    // NAME=value pairs for a program on this desktop (X11, this bus).
    std::vector<std::string> env() const;
    // The services' logs, for failure messages.
    std::string logs() const;
    // Where the services keep their files (dunst's context menu).
    std::filesystem::path directory() const { return dir_.path() / "session"; }

private:
    TempDir dir_{"prv-desktop"};
    std::unique_ptr<ScriptServer> script_;
    std::string display_;
    std::string bus_;
};

}  // namespace prv::test
