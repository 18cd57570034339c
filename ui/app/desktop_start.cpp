/*
 * Takes the desktop program from its arguments to the end of the event loop. The order of the
 * steps matters: the system version is checked first, an uninstall branches off before any
 * settings are touched, and the single-instance claim comes before the settings are loaded. The
 * loaded model then sets the language for later messages and goes, with the store, the registry
 * and the other services, into the DesktopContext that DesktopProgram runs on. These objects are
 * locals of runDesktopStart and live until exec() returns.
 */
#include "ui/app/desktop_start.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QDebug>

#include <memory>
#include <optional>

#include "core/ports/clock.h"
#include "core/settings/settings_store.h"
#include "platform/language/language_library.h"
#include "platform/language/language_list.h"
#include "platform/options/program_options_file.h"
#include "platform/paths/program_paths.h"
#include "platform/progman/xdg_directories.h"
#include "platform/progman/xdg_program_groups.h"
#include "platform/registry/file_registry.h"
#include "platform/registry/win_ini.h"
#include "platform/system/system_version.h"
#include "ui/app/hint_duration.h"
#include "ui/app/icon_check.h"
#include "ui/app/single_instance.h"
#include "ui/app/start_command.h"
#include "ui/app/termination_signal.h"
#include "ui/app/uninstaller.h"
#include "widgets/common/display_text.h"
#include "widgets/common/message_box.h"
#include "ui/main_window/desktop_program.h"
#ifdef PRV_HAVE_PROPERTIES
#include "config/properties/properties_factory.h"
#endif
#ifdef PRV_HAVE_MAIL_CLIENTS
#include "config/mail_clients/mail_client_accounts.h"
#endif

namespace prv {
namespace {

const QString kTitle = QStringLiteral("Parvolant 32");

// Takes the English wording, which the translator looks up; text that is already translated goes
// to showMessageBox directly.
void showMessage(Translator& tr, const std::string& english) {
    showMessageBox(nullptr, QMessageBox::Information, kTitle, displayText(tr.translate(english)));
}

// Without a primary screen the size stays as ScreenSize sets it by default.
ScreenSize primaryScreenSize() {
    ScreenSize size;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size.width = screen->size().width();
        size.height = screen->size().height();
    }
    return size;
}

// Gathers what uninstall() needs, asks through a callback and reports what was left behind. The
// exit status follows result.error alone: files that could not be removed are reported but do not
// make it 1 by themselves.
int runUninstall(const std::string& programDir, LanguageLibrary& translator, bool assumeYes) {
    std::unique_ptr<FileRegistry> registry = FileRegistry::openDefault();
    std::optional<progman::XdgProgramGroups> menu;
    // Stays empty when there are no writable XDG directories; uninstall() then gets a null pointer
    // for the menu.
    if (const std::optional<progman::XdgDirectories> dirs = progman::writableXdgDirectories()) menu.emplace(*dirs);
    // The user's runtime directory takes the script when the parent directory does not.
    std::string fallback = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
    // An empty path must stay empty: with the slash added it would name the root directory.
    if (!fallback.empty()) fallback += '/';
    // The fields are filled by position, so their order must follow UninstallSetting. The pointer
    // to menu and the registry belong to this function and have to last until uninstall() returns.
    UninstallSetting setting{programDir,
                             "prvln32",
                             writableDirectoryFor(programDir),
                             OwnFileRules{listLanguages(programDir).fileNames},
                             *registry,
                             translator,
                             [assumeYes](const std::string& question) {
                                 // With assumeYes each question is answered without a window, and
                                 // the report below goes to the log instead of a message box, so
                                 // that nothing waits for a user.
                                 if (assumeYes) return true;
                                 return showMessageBox(nullptr, QMessageBox::Question, kTitle, displayText(question),
                                                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
                             },
                             launchUninstallScript,
                             menu ? &*menu : nullptr,
                             fallback};
    const UninstallResult result = uninstall(setting);
    if (!result.notRemoved.empty()) {
        // Said, not hidden: the user can remove these by hand.
        QString report = displayText(translator.translate("These could not be removed:"));
        for (const std::string& left : result.notRemoved) report += QLatin1Char('\n') + displayText(left);
        if (!result.error.empty()) report += QStringLiteral("\n\n") + displayText(result.scriptPath + ": " + result.error);
        if (assumeYes) {
            qWarning().noquote() << report;
        } else {
            showMessageBox(nullptr, QMessageBox::Warning, kTitle, report);
        }
    }
    return result.error.empty() ? 0 : 1;
}

}  // namespace

int runDesktopStart(const std::vector<std::string>& args) {
    // The tray shows the name as the item's title and keeps the user's
    // choices for it (hidden, pinned) under its id: both are the name the
    // user knows, not the file name. (No display name: window titles would
    // repeat it.)
    QApplication::setApplicationName(kTitle);
    // The tray program runs on with every window hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // Must live as long as the event loop, since the application calls it for the events of its
    // objects; as a local of this function it does.
    HintDuration hints;
    qApp->installEventFilter(&hints);

    const std::string programDir = executableDirectory();
    LanguageLibrary translator(programDir);

    // Comes before the arguments are parsed, so it holds for an uninstall too.
    if (!isSystemVersionSupported(readSystemVersion())) {
        showMessage(translator,
                    "You don't have the correct version of Windows to run Parvolant. Parvolant will only "
                    "run on Windows NT4 and Windows 95.");
        return 1;
    }

    const StartCommand command = parseStartCommand(args);
    if (command.uninstall) return runUninstall(programDir, translator, command.assumeYes);

    const std::string dataDir = writableDirectoryFor(programDir);
    // A directory from the command line moves the settings and the instance claim, but not
    // dataDir, which goes into the context unchanged.
    const std::string settingsDir = command.settingsDir.empty() ? dataDir : command.settingsDir;
    // The claim is made on the settings directory, and before store.load(), so a second start on
    // the same directory leaves without having read the settings.
    SingleInstance instance(QFile::decodeName(QByteArray::fromStdString(settingsDir)));
    if (instance.claim() == SingleInstance::Claim::Running) {
        // The running checker shows its window; a second one on the same files would race it.
        instance.askRunningToShow();
        return 0;
    }
    SystemClock clock;
    std::unique_ptr<FileRegistry> registry = FileRegistry::openDefault();
    SettingsModel model;
    SettingsStore store(settingsDirectoryPath(settingsDir), translator);
    const SettingsEnvironment environment{registry.get(), readWinIni("intl", "sLanguage").value_or(""),
                                          translator, clock, primaryScreenSize()};
    const SettingsLoadResult loaded = store.load(model, environment);
    // Only possible after the load, since the language is itself a setting. Messages before this
    // point, such as the one about the system version, cannot follow the user's choice.
    translator.setLanguage(model.settings.sLanguageDll.view());
    for (const std::string& message : loaded.messages)  // worded by the store already
        showMessageBox(nullptr, QMessageBox::Information, kTitle, displayText(message));

    // Checked after the language is set, so this message can appear in the user's language.
    if (missingTrayIcon(programDir)) {
        showMessage(translator,
                    "Some icons are missing. Please make sure that you have a correct Parvolant installation.");
        return 0;
    }

#ifdef PRV_HAVE_MAIL_CLIENTS
    // Declared outside any inner block because the context keeps only a pointer to it; it has to
    // last as long as the program object.
    RegistryMailClientAccounts accounts(*registry, model);
    MailClientAccounts* accountUpdate = &accounts;
#else
    MailClientAccounts* accountUpdate = nullptr;
#endif
    // Filled by position: each #ifdef branch must supply exactly one value, or the ones after it
    // would land in the wrong fields.
    DesktopContext context{programDir,
                           QCoreApplication::applicationFilePath().toStdString(),
                           dataDir,
                           model,
                           store,
                           translator,
                           *registry,
                           clock,
                           loadProgramOptions(programDir, store.directory()),
                           command.logAll,
#ifdef PRV_HAVE_PROPERTIES
                           propertiesDialogFactory(),
#else
                           {},
#endif
                           accountUpdate};
    // Declared after the objects the context was built from, so it is destroyed before them.
    DesktopProgram program(std::move(context));
    QObject::connect(&instance, &SingleInstance::showRequested, qApp, [&program] { program.bringForward(); });
    TerminationSignal termination;
    // Quitting makes exec() return, so a termination request ends the program by the normal way
    // out and the destructors here run.
    QObject::connect(&termination, &TerminationSignal::received, qApp, &QCoreApplication::quit);
    program.start();
    // Closing windows does not end this loop, as quitOnLastWindowClosed is off; it takes a call to
    // quit() or exit().
    return QApplication::exec();
}

}  // namespace prv
