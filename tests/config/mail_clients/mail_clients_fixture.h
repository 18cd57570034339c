#pragma once
// A user's registry in a temporary file, a model with no settings yet and a
// clock that stands still: what a first run sees.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/mail_clients/mail_client_import.h"
#include "core/settings/settings_model.h"
#include "platform/registry/file_registry.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

class MailClientsTest : public ::testing::Test {
protected:
    void set(const std::string& key, const std::string& name, const std::string& value) {
        ASSERT_TRUE(registry_.writeValue(key, name, value)) << registry_.lastError();
    }
    void writeFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::vector<std::string> runImport(const std::string& thunderbirdDir = "") {
        return importMailClientAccounts(model_, MailClientSources{registry_, thunderbirdDir}, clock_);
    }
    // The registry as another process reads it from the file.
    std::string stored(const std::string& key, const std::string& name) {
        return FileRegistry(registry_.path()).readValue(key, name).value_or("<missing>");
    }
    std::vector<std::string> mailboxLines() const {
        std::vector<std::string> lines;
        for (const MailboxRecord& m : model_.mailboxes) {
            lines.push_back(m.sName.str() + "|" + m.sUser.str() + "|" + m.sServer.str() + "|" + m.sEmailProg.str());
        }
        return lines;
    }

    TempDir dir_{"prv-mailclients"};
    FileRegistry registry_{dir_.file("registry.ini")};
    ManualClock clock_{36526.5};
    SettingsModel model_{};
};

inline constexpr char kOutlookExpress[] = "Software\\Microsoft\\Internet Account Manager\\Accounts\\";
inline constexpr char kOutlook98[] = "Software\\Microsoft\\Office\\8.0\\Outlook\\Internet Account Manager\\Accounts\\";
inline constexpr char kInternetMail[] = "Software\\Microsoft\\Internet Mail and News\\Mail";
inline constexpr char kNetscape[] = "Software\\Netscape\\Netscape Navigator\\";

inline const std::string kDetected =
    "Parvolant detected some mailboxes in your system. Please click OK and enter the password for each "
    "mailbox. You can do this by clicking on each mailbox and enter the password in the field to the right.";
inline const std::string kDuplicates =
    "There may be duplicates of some mailboxes if you have them entered in several e-mail programs. Please "
    "remove the unwanted ones by selecting them and clicking on delete.";

}  // namespace prv::test
