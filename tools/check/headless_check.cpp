/*
 * Runs one command of the checker without a desktop: a mail check, an export or import of the
 * settings, or a sign-in. runHeadless builds a Program, loads the settings through the store and
 * picks the branch, whose result becomes the exit status. A check goes on to runCheck, which
 * restores what earlier runs kept, drives a CheckCycle in the Qt event loop until the window's
 * callback ends it, then saves those records and prints. Results go to standard output and
 * messages to standard error, so a script can read the one without the other.
 */
#include "tools/check/headless_check.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/base/private_file.h"
#include "core/check/check_cycle.h"
#include "core/session/auto_reply_record.h"
#include "core/session/mail_queue_file.h"
#include "core/settings/connection_security.h"
#include "core/text/visible_text.h"
#include "core/settings/file_io.h"
#include "core/settings/settings_store.h"
#include "platform/dbus/dial_up_services/dial_up_services.h"
#include "platform/imap/exchange_over_imap.h"
#include "platform/language/language_library.h"
#include "platform/options/program_options_file.h"
#include "platform/paths/program_paths.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_socket.h"
#include "platform/registry/file_registry.h"
#include "platform/registry/win_ini.h"
#include "platform/secrets/secret_service_store.h"
#include "platform/system/posix_system_info.h"
#include "tools/check/headless_window.h"
#include "tools/check/last_check_record.h"
#include "tools/check/sign_in_command.h"
#include "tools/settings_text/settings_text.h"
#include "webmail/mailboxes/web_mailboxes.h"

namespace prv {
namespace {

constexpr std::string_view kHeaderCacheFileName = "headers.cache";

// Goes to standard error, so that a message does not end up in the text of "--export -".
void printMessage(const std::string& message) {
    std::fprintf(stderr, "prvln32-check: %s\n", message.c_str());
}

void printMessages(const std::vector<std::string>& messages) {
    for (const std::string& m : messages) printMessage(m);
}

// "-" is standard output; any other name gets a file only its owner reads.
bool writeExport(const std::string& file, const std::string& text) {
    if (file == "-") {
        // The flush is part of the test: fwrite may have done no more than fill the buffer, and a
        // full disk behind a redirected output shows only when it is emptied.
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    }
    const PrivateFileResult written = writePrivateFile(file, text);
    if (!written.ok) printMessage("cannot write " + file + ": " + written.error);
    return written.ok;
}

bool readWholeFile(const std::string& path, std::string& text) {
    // Opened as binary so that the bytes arrive unchanged. An empty file counts as read and gives
    // an empty text; false means that it could not be opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Everything a run works with, in the order it is built.
struct Program {
    // Members are initialised in the order they are declared: dataDir and translator use
    // programDir, so it has to stay first.
    std::string programDir = executableDirectory();
    std::string dataDir = writableDirectoryFor(programDir);
    SystemClock clock;
    LanguageLibrary translator{programDir};
    std::unique_ptr<FileRegistry> registry = FileRegistry::openDefault();
    SecretServiceStore keyring;
    SettingsModel model;

    // A directory given on the command line wins over the data directory found at start.
    std::string settingsDirFor(const CheckCommand& command) const {
        return settingsDirectoryPath(command.settingsDir.empty() ? dataDir : command.settingsDir);
    }

    // The library name is itself a setting, so the translator gets its language after the load;
    // messages made during the load come before that.
    SettingsLoadResult load(SettingsStore& store) {
        SettingsEnvironment env{registry.get(), readWinIni("intl", "sLanguage").value_or(""),
                                translator, clock, {}};
        SettingsLoadResult result = store.load(model, env);
        translator.setLanguage(model.settings.sLanguageDll.view());
        return result;
    }
};

// A certificate is accepted here through the settings text, as the
// properties dialog would keep it.
void printCertificateHint(const SettingsModel& model, int mailbox, const CertificateReport& report) {
    // Without a fingerprint there is nothing the user could enter to accept the certificate.
    if (report.fingerprint.empty()) return;
    // A negative index stands for the server that sends mail, any other for a mailbox. With two
    // mailboxes, 1 names the second, -1 the sending server, and 2 is dropped without a hint.
    const bool known = mailbox >= 0 && static_cast<std::size_t>(mailbox) < model.mailboxes.size();
    if (mailbox >= 0 && !known) return;
    const MailboxRecord* box = known ? &model.mailboxes[static_cast<std::size_t>(mailbox)] : nullptr;
    const std::string who = box ? box->sName.str() : "the mail server " + SmtpSender::smtpServer(model.settings).host;
    // The key has to match what the import reads: a mailbox is addressed by its identifier, not by
    // the name shown in the message, so a renamed mailbox keeps its entry.
    const std::string key = box ? "Mailbox." + box->sMailboxId.str() + ".certificate" : "SubmissionCertificate";
    // Accepted for the server that showed it, as the desktop program does.
    const std::string entry =
        certificateEntryText(report.fingerprint, certificateServerText(HostPort{report.host, report.port}));
    printMessage(visibleLine("the certificate of " + who + " is not trusted (" + report.reason +
                             "); to accept it, --export the settings, add the line " + key + "=" + entry +
                             " to [ConnectionSecurity] and --import them"));
}

// Bounded by the cache itself; an unreadable or foreign file is ignored and
// replaced, and what a run killed while saving left goes.
void loadHeaderCache(HeaderCache& cache, const std::string& directory, const std::string& path) {
    // Done before reading, and limited to leftovers of this one file name.
    removeStaleTemporaryFiles(directory, {kHeaderCacheFileName});
    cache.readFile(path);
}

void saveHeaderCache(const HeaderCache& cache, const std::string& path) {
    // Written as it is made: the text of a full cache is megabytes.
    const FileWriteResult written =
        writeFileAtomically(path, [&cache](const BytePut& put) { return cache.writeTo(put); });
    if (!written.ok) std::fprintf(stderr, "prvln32-check: cannot write %s: %s\n", path.c_str(),
                                  written.error.c_str());
}

// Performs one check from start to exit status. The local objects are declared before the cycle
// that works with them, so they are destroyed after it; keep that order when adding one. The saved
// records have to be loaded before checkNow, and are written back once the event loop has ended.
int runCheck(Program& p, SettingsStore& store, bool logAll, bool headerCache) {
    const ProgramOptions options = loadProgramOptions(p.programDir, store.directory());
    // Without /logall a default ProtocolLog, given no file, takes its place, so the code below
    // needs no second path.
    const ProtocolLog log =
        logAll ? ProtocolLog(p.dataDir + "prvln32a.log", &p.clock, printMessage) : ProtocolLog();
    PosixSystemInfo system(p.translator);
    // Dials, hangs up and pages as the tray program does, on the system bus;
    // a check without either does not reach the bus at all. Without the
    // module nothing is dialled, as where the system has no dial-up.
    std::unique_ptr<DialUpServices> dialUpServices;
    const SettingsRecord& s = p.model.settings;
    if (s.bUseDialup || s.bSuspendNoDial || s.bUsePager) {
        DialUpServicesLoaded loaded = loadDialUpServices(p.programDir);
        if (!loaded.services) std::fprintf(stderr, "prvln32-check: no dial-up: %s\n", loaded.error.c_str());
        dialUpServices = std::move(loaded.services);
    }
    NoDialUp noDialUp;
    // Stays valid whether or not the module was loaded: with no services the cycle gets noDialUp
    // here and a null pager below.
    DialUp& dialUp = dialUpServices ? dialUpServices->dialUp() : noDialUp;
    QtSocket socket;
    QtEventLoop loop;
    // The callback ends the event loop below. The 0 is not the program's exit status, which is
    // worked out from the tally at the end.
    HeadlessWindow window([] { QCoreApplication::exit(0); });
    WebMailboxes web(options);
    ExchangeOverImap exchange(log, loop, p.dataDir);

    CheckCycle cycle(CheckCycleDeps{
        p.model, socket, loop, p.clock, window, p.translator, dialUp, system, options, log,
        p.programDir, p.dataDir, [&] {
            // Settings that count as a first run are not saved, so that a check does not write
            // defaults as if the user had chosen them.
            if (p.model.firstRun) return;
            printMessages(store.save(p.model).messages);
        }, &web.session(), &exchange.check(), dialUpServices ? &dialUpServices->pager() : nullptr,
        printMessage});
    const std::string cachePath =
        (std::filesystem::path(store.directory()) / kHeaderCacheFileName).string();
    // Switched on before the file is read into the cycle's cache.
    cycle.keepHeaders(headerCache);
    if (headerCache) loadHeaderCache(cycle.headerCache(), store.directory(), cachePath);
    AutoReplyRecordFile replied(store.directory(), p.clock);
    // The dates of automatic replies and the waiting mail go straight into the cycle's reply
    // queue, so they have to be there before the check begins.
    replied.load(cycle.replyQueue().autoRepliedOn);
    MailQueueFile queued(store.directory());
    queued.load(cycle.replyQueue());
    // New mail is what the last run did not see.
    LastCheckFile lastCheck(store.directory());
    const LastCheck last = lastCheck.load();
    // Gives the model and the current store what the last run saw, so the cycle can tell new mail
    // from mail already reported.
    restoreLastCheck(last, p.model, cycle.currentStore());
    cycle.setPreviousImportantCount(last.importantCount);
    cycle.start();
    cycle.checkNow();  // starts as soon as the loop runs

    // The cycle moves on by these ticks, which arrive only while exec runs. Declared after the
    // cycle, the timer is destroyed before it and cannot call into a cycle that is gone.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&cycle] { cycle.tick(); });
    ticker.start(CheckCycle::kTickMilliseconds);
    QCoreApplication::exec();
    // A re-check of unchanged mailboxes leaves the file as it was.
    if (headerCache && cycle.headerCache().changed()) saveHeaderCache(cycle.headerCache(), cachePath);
    // A record that cannot be written is reported and the run goes on: the other files are still
    // saved and the results printed, and the exit status does not change.
    if (std::string error; !replied.save(cycle.replyQueue().autoRepliedOn, &error)) {
        std::fprintf(stderr, "prvln32-check: cannot write %s\n", error.c_str());
    }
    if (std::string error; !queued.save(cycle.replyQueue(), &error)) {
        std::fprintf(stderr, "prvln32-check: cannot write %s\n", error.c_str());
    }
    const LastCheck seen = lastCheckOf(p.model, cycle.currentStore(), cycle.tally().importantCount);
    if (std::string error; !lastCheck.save(seen, &error)) {
        std::fprintf(stderr, "prvln32-check: cannot write %s\n", error.c_str());
    }
    // Printed after the loop has ended, from the refusals the window collected during the check.
    for (const auto& [mailbox, report] : window.refusedCertificates) {
        printCertificateHint(p.model, mailbox, report);
    }

    const HeaderLines& lines = cycle.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines.text(i);
        // Written by length, because a string_view need not end in a zero byte.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::printf("%s\n", cycle.statusText().c_str());
    if (!window.news.empty()) std::printf("\n%s\n", window.news.c_str());
    std::fflush(stdout);

    const CheckTally& tally = cycle.tally();
    // The order decides which status wins. If servers were tried and none answered, the result is
    // 2, even if failures were noted as well; a failed mailbox gives 5 even when others have mail.
    // Only a run without failures tells 0 from 1 by the mail count.
    if (tally.serversTried > 0 && !tally.serverAnswered) return kNoServerAnswered;
    if (!tally.failures.empty() || !cycle.sendingFailures().empty()) return kMailboxFailed;
    return tally.totalCount > 0 ? kMailWaiting : kNoMail;
}

}  // namespace

// A QCoreApplication must exist before a check is run, since runCheck enters its event loop. The
// store gets the keyring before the settings are loaded, and the secrets are read afterwards
// because they go into the loaded model.
int runHeadless(const CheckCommand& command) {
    Program p;
    SettingsStore store(p.settingsDirFor(command), p.translator);
    store.useKeyring(&p.keyring);
    const SettingsLoadResult loaded = p.load(store);
    printMessages(loaded.messages);
    // The keyring is read for its secrets only where they are needed, so a plain export does not
    // ask for them. An export with secrets needs them in the model before the text is made.
    const bool secretsUsed = command.action == CheckCommand::Action::Check ||
                             (command.action == CheckCommand::Action::Export && command.withSecrets);
    if (secretsUsed) printMessages(store.readKeyringSecrets(p.model));

    switch (command.action) {
        case CheckCommand::Action::Export: {
            const ProgramOptions options = loadProgramOptions(p.programDir, store.directory());
            const ExportSecrets secrets = command.withSecrets ? ExportSecrets::With : ExportSecrets::Without;
            return writeExport(command.file, exportSettingsText(p.model, &options, secrets)) ? 0 : kBadSettings;
        }
        case CheckCommand::Action::Import: {
            std::string text;
            if (!readWholeFile(command.file, text)) {
                std::fprintf(stderr, "prvln32-check: cannot read %s\n", command.file.c_str());
                return kBadSettings;
            }
            std::map<std::string, std::string> programValues;
            // The text is read and accepted before this branch creates the directory or writes a
            // file, so a rejected import leaves both as they were. Values belonging to the program
            // options are collected apart, as they have a file of their own.
            const SettingsTextResult imported = importSettingsText(text, p.model, p.clock, &programValues);
            if (!imported.ok) {
                std::fprintf(stderr, "prvln32-check: %s\n", imported.error.c_str());
                return kBadSettings;
            }
            p.model.firstRun = false;
            std::error_code ec;
            // True only if the directory was newly made, so the permissions are narrowed to the
            // owner then, and those of an existing directory are left alone.
            if (std::filesystem::create_directories(store.directory(), ec)) {
                std::filesystem::permissions(store.directory(), std::filesystem::perms::owner_all, ec);
            }
            // Skipped when the text held no program options. A failure here ends the import before
            // the settings are saved.
            if (!programValues.empty() && !updateProgramOptionsFile(store.directory(), programValues)) {
                std::fprintf(stderr, "prvln32-check: cannot write %sprvln32.ini\n", store.directory().c_str());
                return kBadSettings;
            }
            const SettingsResult saved = store.save(p.model);
            printMessages(saved.messages);
            return saved.ok() ? 0 : kBadSettings;
        }
        case CheckCommand::Action::SignIn:
            // With no settings loaded there is no mailbox to sign in, so this ends with status 3
            // instead of working on defaults.
            if (loaded.source == SettingsSource::FirstRun) {
                std::fprintf(stderr, "prvln32-check: no usable settings in %s\n", store.directory().c_str());
                return kBadSettings;
            }
            return runSignIn(p.model, store, command.mailbox);
        case CheckCommand::Action::Check:
            if (loaded.source == SettingsSource::FirstRun) {
                std::fprintf(stderr, "prvln32-check: no usable settings in %s\n",
                             store.directory().c_str());
                return kBadSettings;
            }
            return runCheck(p, store, command.logAll, command.headerCache);
        case CheckCommand::Action::Help:
            break;
    }
    // Reached by Help, which loads the settings like the others but prints nothing here.
    return 0;
}

}  // namespace prv
