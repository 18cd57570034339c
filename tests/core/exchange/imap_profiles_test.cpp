// The IMAP profiles file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "core/exchange/imap_profiles.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

TEST(ImapProfiles, SavedPrivatelyAndReadBack) {
    TempDir dir{"prv-imap-profiles"};
    // The directory is made when missing.
    const std::string path = (dir.path() / "config" / "imap-profiles").string();
    // One profile for each kind of security, and one with an empty login, which is allowed where
    // an empty name or host is not.
    const std::vector<ImapProfile> profiles = {{"Office", "imap.example", 993, ImapSecurity::Tls, "ann"},
                                               {"Home", "mail.example", 143, ImapSecurity::StartTls, "ann@home"},
                                               {"Lab", "127.0.0.1", 10143, ImapSecurity::None, ""}};
    ASSERT_TRUE(saveImapProfiles(path, profiles).ok);
    EXPECT_EQ(readImapProfiles(path), profiles);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Readable and writable by the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(readImapProfiles((dir.path() / "missing").string()).empty());
}

// The file holds one profile per line with tabs between the fields, so a tab or a line end inside
// a field would break it. Ports must lie in 1..65535, and a name may be used once.
TEST(ImapProfiles, RefusesWhatTheFileCannotHold) {
    TempDir dir{"prv-imap-profiles"};
    const std::string path = (dir.path() / "imap-profiles").string();
    const ImapProfile good{"Office", "imap.example", 993, ImapSecurity::Tls, "ann"};
    // A valid file comes first, so that the loop can show that a refused save leaves the old
    // content in place.
    ASSERT_TRUE(saveImapProfiles(path, {good}).ok);
    // Each case changes a single field of a valid profile, so a refusal can only be due to that
    // field.
    const auto with = [&](auto change) {
        ImapProfile p = good;
        change(p);
        return std::vector<ImapProfile>{p};
    };
    const std::vector<std::vector<ImapProfile>> refused = {
        with([](ImapProfile& p) { p.name.clear(); }),
        with([](ImapProfile& p) { p.host.clear(); }),
        with([](ImapProfile& p) { p.login = "ann\tx"; }),
        with([](ImapProfile& p) { p.name = "two\nlines"; }),
        with([](ImapProfile& p) { p.port = 0; }),
        with([](ImapProfile& p) { p.port = 65536; }),
        {good, good},
    };
    for (const auto& profiles : refused) {
        EXPECT_FALSE(saveImapProfiles(path, profiles).ok);
        EXPECT_EQ(readImapProfiles(path), std::vector<ImapProfile>{good}) << "the file is left as it was";
    }
}

TEST(ImapProfiles, LinesThatCannotBeReadAreLeftOut) {
    TempDir dir{"prv-imap-profiles"};
    const std::string path = (dir.path() / "imap-profiles").string();
    // The first line is good despite its CR LF. After it come a line with four fields instead of
    // five, a port that merely begins with digits, an unknown security word, and a well-formed
    // line whose name is taken: the first use wins.
    std::ofstream(path) << "# comment\n"
                           "Good\thost\t993\tTLS\tann\r\n"
                           "Short\thost\t993\tTLS\n"
                           "BadPort\thost\t99x\tTLS\tann\n"
                           "BadSecurity\thost\t993\tSSL\tann\n"
                           "Good\tother\t143\tnone\tbob\n";
    EXPECT_EQ(readImapProfiles(path),
              (std::vector<ImapProfile>{{"Good", "host", 993, ImapSecurity::Tls, "ann"}}))
        << "a name used again is left out too";
}

}  // namespace
}  // namespace prv::test
