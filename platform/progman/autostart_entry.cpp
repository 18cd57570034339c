#include "platform/progman/autostart_entry.h"

#include <system_error>

#include "core/settings/file_io.h"
#include "platform/progman/desktop_entry.h"
#include "platform/progman/xdg_directories.h"

namespace prv::progman {

namespace fs = std::filesystem;

std::optional<fs::path> autostartEntryPath() {
    const std::optional<fs::path> config = xdgConfigHome();
    if (!config) return std::nullopt;
    return *config / "autostart" / "prvln32.desktop";
}

bool startsAtLogIn() {
    const std::optional<fs::path> path = autostartEntryPath();
    if (!path) return false;
    const FileReadResult file = readWholeFile(path->string());
    return file.status == FileReadResult::Status::Read && entryValue(file.bytes, "Hidden") != "true";
}

AutostartChange setStartAtLogIn(bool start, const std::string& programPath) {
    if (start == startsAtLogIn()) return {.ok = true};
    const std::optional<fs::path> path = autostartEntryPath();
    if (!path) return {.error = "no home directory"};
    std::error_code ec;
    if (!start) {
        fs::remove(*path, ec);
        return {.ok = !ec, .error = ec.message()};
    }
    std::optional<std::string> text = applicationEntryText({"Parvolant 32", {programPath}, "prvln32", ""});
    if (!text) return {.error = "the program path cannot be written to a desktop entry"};
    *text += tryExecLine(programPath) + "X-GNOME-Autostart-enabled=true\n";
    fs::create_directories(path->parent_path(), ec);
    if (ec) return {.error = ec.message()};
    const FileWriteResult written = writeFileAtomically(path->string(), *text);
    return {.ok = written.ok, .error = written.error};
}

}  // namespace prv::progman
