#pragma once
// Everything that lives for the whole run of the desktop program, built
// after start-up has loaded the settings: the check cycle on the Qt socket
// and event loop, the main window TfrmHead with its tray icon, the
// notifications and the plugged-in properties dialog.
#include <functional>
#include <memory>
#include <string>

#include "core/ports/clock.h"
#include "core/ports/program_options.h"
#include "core/settings/settings_model.h"
#include "core/settings/settings_store.h"
#include "platform/language/language_library.h"
#include "platform/registry/file_registry.h"
#include "widgets/ports/properties_port.h"

namespace prv {

class TfrmHead;

struct DesktopContext {
    std::string programDir;   // ends in "/": icons, help, language libraries
    std::string programPath;  // the running executable
    std::string dataDir;      // ends in "/": logs (the program directory when writable)
    SettingsModel& model;
    SettingsStore& store;
    LanguageLibrary& library;
    Registry& registry;
    Clock& clock;
    ProgramOptions options;
    bool logAll = false;
    PropertiesDialogFactory propertiesFactory;  // empty: Properties does nothing
    MailClientAccounts* accounts = nullptr;     // the bFastPref update; may be null
    std::function<bool()> trayAvailable;        // empty: the desktop is asked, on its events
    int trayRecheckMs = 0;                      // how often trayAvailable is asked; 0: never
};

class DesktopProgram {
public:
    explicit DesktopProgram(DesktopContext context);
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // Shows the tray icon and starts the 300 ms tick. On a first run the
    // properties dialog comes first: it opens once the event loop runs, and
    // the icon follows when it closed with the settings saved (else the
    // program quits). The Close command quits the event loop.
    void start();
    // Another start asked for the window: the header window comes forward
    // (the properties dialog too while it is open).
    void bringForward();

    TfrmHead& window();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace prv
