#pragma once
// A Dovecot with IMAP profiles pointing at it, for the tests of the Exchange
// session and check.
#include <gtest/gtest.h>

#include <string>

#include "core/exchange/imap_profiles.h"
#include "platform/imap/imap_exchange_session.h"
#include "tests/support/servers/dovecot_server.h"
#include "tests/support/temp_dir.h"

namespace prv::test {

inline std::string mailText(const std::string& from, const std::string& subject, const std::string& body = "Hello\r\n",
                            const std::string& more = "") {
    return "From: " + from + "\r\nTo: Ann <ann@example.com>\r\n" + more + "Subject: " + subject +
           "\r\nDate: Wed, 30 Dec 2026 09:00:00 +0000\r\n\r\n" + body;
}

class ImapFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { dovecot = new DovecotServer(); }
    static void TearDownTestSuite() {
        delete dovecot;
        dovecot = nullptr;
    }
    static inline DovecotServer* dovecot = nullptr;

    TempDir dir{"prv-imap"};
    std::string profilesPath = (dir.path() / "config" / "imap-profiles").string();
    std::string dataDir = dir.path().string() + "/";

    // A user of its own and a profile named after it, on plain IMAP.
    std::string addAccount(const std::string& user, const std::string& password = "pw") {
        dovecot->addUser(user, password);
        auto profiles = readImapProfiles(profilesPath);
        profiles.push_back({user, "127.0.0.1", dovecot->imapPort(), ImapSecurity::None, user});
        EXPECT_TRUE(saveImapProfiles(profilesPath, profiles).ok);
        return user;
    }
};

}  // namespace prv::test
