/*
 * Removes the program in two stages, leaving the executable and the program directory to a script.
 * uninstall() asks first, deletes the registry keys, then what the install manifest lists, then
 * the own files in the program and settings directories. Files and menu entries that stay are
 * gathered in one UninstallResult and do not stop the run. Last it writes the script, to the
 * parent directory or else to the fallback one, and hands it to the launch callback.
 */
#include "ui/app/uninstaller.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/settings/file_io.h"
#include "core/settings/legacy_settings.h"
#include "core/settings/uninstall_key.h"
#include "platform/progman/install_manifest.h"

namespace prv {
namespace {

// Inside single quotes the shell gives a meaning only to the quote itself, so each one closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// A file that was already missing goes into neither list. symlink_status does not follow links, so
// a dangling link that stays is still reported.
void removeFile(const std::string& path, UninstallResult& result) {
    std::error_code ec;
    if (std::filesystem::remove(path, ec)) {
        result.removedFiles.push_back(path);
    } else if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
        result.notRemoved.push_back(path);
    }
}

void removeOwnFiles(const std::string& dir, const std::string& keep, const OwnFileRules& rules,
                    UninstallResult& result) {
    for (const std::string& name : ownFilesIn(dir, rules)) {
        const std::string path = dir + name;
        if (path == keep) continue;  // the script removes it after the program has ended
        removeFile(path, result);
    }
}

// What the installer recorded: its files (not the executable, which the
// script removes), then its menu group and Startup items.
void removeInstalled(const UninstallSetting& setting, const std::string& keep, UninstallResult& result) {
    const std::string manifestPath = setting.programDir + std::string(progman::kInstallManifestName);
    const FileReadResult read = readWholeFile(manifestPath);
    // Without a readable manifest the menu stays as it is too: the groups and items are known only
    // from there.
    if (read.status != FileReadResult::Status::Read) return;
    const progman::InstallManifest manifest = progman::InstallManifest::parse(read.bytes);
    for (const std::string& file : manifest.files) {
        const std::string path = setting.programDir + file;
        // The manifest itself goes last, so that a run cut short leaves the list for the next one.
        if (path != keep && path != manifestPath) removeFile(path, result);
    }
    if (setting.menu) {
        for (const std::string& group : manifest.groups) {
            // A group that is already gone counts as done; only one that exists and cannot be
            // removed is reported.
            if (setting.menu->exists(group) && !setting.menu->remove(group)) result.notRemoved.push_back(group);
        }
        for (const std::string& item : manifest.startupItems) {
            if (setting.menu->hasItem(progman::kStartupGroup, item) &&
                !setting.menu->removeItem(progman::kStartupGroup, item)) {
                result.notRemoved.push_back(item);
            }
        }
    }
    removeFile(manifestPath, result);
}

}  // namespace

std::string parentDirectory(const std::string& dir) {
    std::filesystem::path p(dir);
    if (!p.has_filename()) p = p.parent_path();  // "a/b/" -> "a/b"
    std::string parent = p.parent_path().string();
    // The root already ends in a slash: "/opt/" gives "/", while "/opt/prv/" gives "/opt/".
    if (parent.empty() || parent.back() != '/') parent += '/';
    return parent;
}

std::string uninstallScriptText(const std::string& programDir, const std::string& executableName,
                                const std::string& scriptDir, Translator& tr) {
    std::string s;
    s += "#!/bin/sh\n";
    s += "echo " + shellQuoted(tr.translate("This will complete the uninstall of Parvolant.")) + "\n";
    s += "echo " + shellQuoted(tr.translate("Wait a second or two before you continue!")) + "\n";
    s += "read -r answer\n";
    // The shell may have inherited the program directory as its working directory, so it leaves
    // before the removal.
    s += "cd /\n";
    s += "rm -f -- " + shellQuoted(programDir + executableName) + "\n";
    // Only an empty directory goes: one shared with other programs stays.
    s += "rmdir -- " + shellQuoted(programDir) + " 2>/dev/null\n";
    s += "rm -f -- " + shellQuoted(scriptDir + kUninstallScriptName) + "\n";
    return s;
}

UninstallResult uninstall(const UninstallSetting& setting) {
    UninstallResult result;
    // A No returns before anything is touched, with confirmed still false.
    if (!setting.confirm(setting.tr.translate("Do you wish to uninstall Parvolant 32?"))) return result;
    result.confirmed = true;

    setting.registry.deleteKey(std::string(kLegacySettingsKey));
    setting.registry.deleteKey(std::string(kUninstallKey));

    const std::string executable = setting.programDir + setting.executableName;
    removeInstalled(setting, executable, result);
    removeOwnFiles(setting.programDir, executable, setting.ownFiles, result);
    // The paths are compared as text; when they are equal, the pass above has done the work.
    if (setting.settingsDir != setting.programDir)
        removeOwnFiles(setting.settingsDir, executable, setting.ownFiles, result);

    std::vector<std::string> scriptDirs{parentDirectory(setting.programDir)};
    if (!setting.fallbackScriptDir.empty()) scriptDirs.push_back(setting.fallbackScriptDir);
    for (const std::string& dir : scriptDirs) {
        result.scriptPath = dir + kUninstallScriptName;
        const FileWriteResult written = writeFileAtomically(
            result.scriptPath, uninstallScriptText(setting.programDir, setting.executableName, dir, setting.tr));
        if (written.ok) {
            // An error from the first directory no longer matters once the second has taken the
            // script.
            result.error.clear();
            setting.launch(result.scriptPath);
            return result;
        }
        result.error = written.error;
    }
    // Nothing removes the executable and the directory now.
    result.notRemoved.push_back(executable);
    result.notRemoved.push_back(setting.programDir);
    return result;
}

void launchUninstallScript(const std::string& scriptPath) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const QString script = QString::fromStdString(scriptPath);
    const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (!terminal.isEmpty()) {
        // The arguments go as a list, not through a shell, so a space in the path needs no
        // quoting. /bin/sh reads the script, which therefore needs no execute permission.
        QProcess::startDetached(terminal, {QStringLiteral("-e"), QStringLiteral("/bin/sh"), script});
        return;
    }
    // Without a terminal the script reads end of input at once and goes on.
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({script});
    process.setStandardInputFile(QProcess::nullDevice());
    process.startDetached();
}

}  // namespace prv
