#include "ui/app/desktop_start.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <memory>

#include "core/ports/clock.h"
#include "core/settings/settings_store.h"
#include "platform/language/language_library.h"
#include "platform/language/language_list.h"
#include "platform/options/program_options_file.h"
#include "platform/paths/program_paths.h"
#include "platform/registry/file_registry.h"
#include "platform/registry/win_ini.h"
#include "platform/system/system_version.h"
#include "ui/app/hint_duration.h"
#include "ui/app/icon_check.h"
#include "ui/app/start_command.h"
#include "ui/app/termination_signal.h"
#include "ui/app/uninstaller.h"
#include "widgets/common/display_text.h"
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

void showMessage(Translator& tr, const std::string& english) {
    QMessageBox::information(nullptr, kTitle, displayText(tr.translate(english)));
}

ScreenSize primaryScreenSize() {
    ScreenSize size;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size.width = screen->size().width();
        size.height = screen->size().height();
    }
    return size;
}

int runUninstall(const std::string& programDir, LanguageLibrary& translator) {
    std::unique_ptr<FileRegistry> registry = FileRegistry::openDefault();
    UninstallSetting setting{programDir,
                             "prvln32",
                             writableDirectoryFor(programDir),
                             OwnFileRules{listLanguages(programDir).fileNames},
                             *registry,
                             translator,
                             [](const std::string& question) {
                                 return QMessageBox::question(nullptr, kTitle, displayText(question),
                                                              QMessageBox::Yes | QMessageBox::No) ==
                                        QMessageBox::Yes;
                             },
                             launchUninstallScript};
    const UninstallResult result = uninstall(setting);
    if (!result.error.empty()) {
        QMessageBox::critical(nullptr, kTitle,
                              displayText(result.scriptPath + ": " + result.error));
        return 1;
    }
    return 0;
}

}  // namespace

int runDesktopStart(const std::vector<std::string>& args) {
    QApplication::setApplicationDisplayName(kTitle);
    // The tray program runs on with every window hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    HintDuration hints;
    qApp->installEventFilter(&hints);

    const std::string programDir = executableDirectory();
    LanguageLibrary translator(programDir);

    if (!isSystemVersionSupported(readSystemVersion())) {
        showMessage(translator,
                    "You don't have the correct version of Windows to run Parvolant. Parvolant will only "
                    "run on Windows NT4 and Windows 95.");
        return 1;
    }

    const StartCommand command = parseStartCommand(args);
    if (command.uninstall) return runUninstall(programDir, translator);

    const std::string dataDir = writableDirectoryFor(programDir);
    SystemClock clock;
    std::unique_ptr<FileRegistry> registry = FileRegistry::openDefault();
    SettingsModel model;
    SettingsStore store(settingsDirectoryPath(command.settingsDir.empty() ? dataDir : command.settingsDir),
                        translator);
    const SettingsEnvironment environment{registry.get(), readWinIni("intl", "sLanguage").value_or(""),
                                          translator, clock, primaryScreenSize()};
    const SettingsLoadResult loaded = store.load(model, environment);
    translator.setLanguage(model.settings.sLanguageDll.view());
    for (const std::string& message : loaded.messages)  // worded by the store already
        QMessageBox::information(nullptr, kTitle, displayText(message));

    if (missingTrayIcon(programDir)) {
        showMessage(translator,
                    "Some icons are missing. Please make sure that you have a correct Parvolant installation.");
        return 0;
    }

#ifdef PRV_HAVE_MAIL_CLIENTS
    RegistryMailClientAccounts accounts(*registry, model);
    MailClientAccounts* accountUpdate = &accounts;
#else
    MailClientAccounts* accountUpdate = nullptr;
#endif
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
    DesktopProgram program(std::move(context));
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, qApp, &QCoreApplication::quit);
    program.start();
    return QApplication::exec();
}

}  // namespace prv
