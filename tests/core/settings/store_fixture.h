#pragma once
// A settings directory of its own for each test, with a fixed clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>

#include "core/base/date_time.h"
#include "core/ports/clock.h"
#include "core/ports/translator.h"
#include "core/settings/file_io.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_store.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : clock_(makeDateTime({2001, 5, 17, 9, 30, 0, 0})), store_(dir_.path().string(), tr_) {}

    SettingsEnvironment environment(Registry* registry = nullptr) {
        return SettingsEnvironment{registry, "enu", tr_, clock_, ScreenSize{1024, 768}};
    }
    SettingsLoadResult load(SettingsModel& model, Registry* registry = nullptr) {
        return store_.load(model, environment(registry));
    }

    // Writes "prvln32.cfg" as a program of that record version would have.
    void writeSettingsFile(const SettingsRecord& settings,
                           std::span<const MailboxRecord> mailboxes = {}) {
        std::string image = settingsFileImage(settings, mailboxes);
        obscure(image);
        writeFile(std::string(kSettingsFileName), image);
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(writeFileAtomically(dir_.file(name), bytes).ok);
    }
    std::string readFile(const std::string& name) const {
        return readWholeFile(dir_.file(name)).bytes;
    }
    bool exists(std::string_view name) const {
        return std::filesystem::exists(dir_.file(std::string(name)));
    }

    TempDir dir_;
    IdentityTranslator tr_;
    ManualClock clock_;
    SettingsStore store_;
};

// A record as a current program stores it, with every field away from zero.
SettingsRecord storedSettings(int version = 16);
MailboxRecord storedMailbox(const std::string& name);

}  // namespace prv::test
