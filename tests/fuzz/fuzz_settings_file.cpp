// "prvln32.cfg" is read at every start, whatever a crash, a full disk or
// another program left in it. Any bytes must load without a crash; a file
// shorter than its mailbox count needs must leave the first-run settings in
// place and stay on disk untouched.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ports/clock.h"
#include "core/ports/translator.h"
#include "core/settings/file_io.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_store.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

char gDirectory[64];

// Loads with their saves run thousands of times: on a memory file system
// where there is one.
std::string makeDirectory() {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::snprintf(gDirectory, sizeof gDirectory, "%s/prv-fuzz-settings-XXXXXX", base);
    require(::mkdtemp(gDirectory) != nullptr);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gDirectory, ignored);
    });
    return gDirectory;
}

const std::string& directory() {
    static const std::string dir = makeDirectory();
    return dir;
}

prv::SettingsLoadResult loadFrom(prv::SettingsModel& model) {
    static prv::IdentityTranslator tr;
    prv::ManualClock clock(36526.5);
    prv::SettingsStore store(directory(), tr);
    return store.load(model, prv::SettingsEnvironment{nullptr, "", tr, clock, {}});
}

void clearDirectory() {
    for (const auto& entry : std::filesystem::directory_iterator(directory())) {
        std::filesystem::remove(entry.path());
    }
}

const prv::SettingsRecord& firstRunRecord() {
    static const prv::SettingsRecord record = [] {
        clearDirectory();
        prv::SettingsModel model;
        loadFrom(model);
        return model.settings;
    }();
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const prv::SettingsRecord& reference = firstRunRecord();
    clearDirectory();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = directory() + "/" + std::string(prv::kSettingsFileName);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    prv::SettingsModel model;
    const prv::SettingsLoadResult result = loadFrom(model);

    std::string plain = bytes;
    prv::reveal(plain);
    const std::size_t count = plain.empty() ? 0 : static_cast<std::uint8_t>(plain[0]);
    const bool damaged = plain.empty() || plain.size() < prv::settingsFileSize(count) - 1;
    if (damaged) {
        require(model.firstRun);
        require(!result.messages.empty());
        require(model.mailboxes.empty());
        require(std::memcmp(&model.settings, &reference, sizeof reference) == 0);
        require(prv::readWholeFile(path).bytes == bytes);
    } else {
        require(!model.firstRun);
        require(model.mailboxes.size() == count);
        require(model.settings.iTimeOut != 0);
        for (const prv::MailboxRecord& m : model.mailboxes) require(m.iMsgCount == 0 && m.iPrevCount == 0);
    }
    return 0;
}
