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

namespace prv {
namespace {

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

void removeOwnFiles(const std::string& dir, const std::string& keep, const OwnFileRules& rules,
                    std::vector<std::string>& removed) {
    for (const std::string& name : ownFilesIn(dir, rules)) {
        const std::string path = dir + name;
        if (path == keep) continue;  // the script removes it after the program has ended
        std::error_code ec;
        if (std::filesystem::remove(path, ec)) removed.push_back(path);
    }
}

}  // namespace

std::string parentDirectory(const std::string& dir) {
    std::filesystem::path p(dir);
    if (!p.has_filename()) p = p.parent_path();  // "a/b/" -> "a/b"
    std::string parent = p.parent_path().string();
    if (parent.empty() || parent.back() != '/') parent += '/';
    return parent;
}

std::string uninstallScriptText(const std::string& programDir, const std::string& executableName,
                                const std::string& parentDir, Translator& tr) {
    std::string s;
    s += "#!/bin/sh\n";
    s += "echo " + shellQuoted(tr.translate("This will complete the uninstall of Parvolant.")) + "\n";
    s += "echo " + shellQuoted(tr.translate("Wait a second or two before you continue!")) + "\n";
    s += "read -r answer\n";
    s += "cd /\n";
    s += "rm -f -- " + shellQuoted(programDir + executableName) + "\n";
    // Only an empty directory goes: one shared with other programs stays.
    s += "rmdir -- " + shellQuoted(programDir) + " 2>/dev/null\n";
    s += "rm -f -- " + shellQuoted(parentDir + kUninstallScriptName) + "\n";
    return s;
}

UninstallResult uninstall(const UninstallSetting& setting) {
    UninstallResult result;
    if (!setting.confirm(setting.tr.translate("Do you wish to uninstall Parvolant 32?"))) return result;
    result.confirmed = true;

    setting.registry.deleteKey(std::string(kLegacySettingsKey));
    setting.registry.deleteKey(std::string(kUninstallKey));

    const std::string executable = setting.programDir + setting.executableName;
    removeOwnFiles(setting.programDir, executable, setting.ownFiles, result.removedFiles);
    if (setting.settingsDir != setting.programDir)
        removeOwnFiles(setting.settingsDir, executable, setting.ownFiles, result.removedFiles);

    const std::string parent = parentDirectory(setting.programDir);
    result.scriptPath = parent + kUninstallScriptName;
    const FileWriteResult written = writeFileAtomically(
        result.scriptPath,
        uninstallScriptText(setting.programDir, setting.executableName, parent, setting.tr));
    if (!written.ok) {
        result.error = written.error;
        return result;
    }
    setting.launch(result.scriptPath);
    return result;
}

void launchUninstallScript(const std::string& scriptPath) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const QString script = QString::fromStdString(scriptPath);
    const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (!terminal.isEmpty()) {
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
