// The IMAP module as a program finds it, or fails to: every failure is a
// value with its reason, and the real module makes working connections.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/imap/imap_module.h"
#include "tests/support/temp_dir.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

TEST(ImapModule, WhatCannotBeOpenedIsRefusedWithItsReason) {
    struct Case {
        const char* what;
        const char* file;  // copied in as the module; nullptr: none there
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, "libprvimap.so"},
        {"not a library", PRV_SOURCE_DIR "/tests/platform/imap/other_build_module.cpp", "libprvimap.so"},
        {"another build's", PRV_OTHER_BUILD_MODULE, "prv_new_imap_client_v1"},
    };
    for (const Case& c : cases) {
        TempDir dir{"prv-imap-module"};
        if (c.file) fs::copy_file(c.file, dir.path() / kImapModuleFile);
        ImapModule module(dir.path().string() + "/");
        EXPECT_FALSE(module.available()) << c.what;
        EXPECT_EQ(module.newClient(), nullptr) << c.what;
        EXPECT_NE(module.error().find(c.reason), std::string::npos) << c.what << ": " << module.error();
    }
}

TEST(ImapModule, TheBuiltModuleBesideTheProgramConnects) {
    ImapModule module;  // the program directory: the build's bin/
    ASSERT_TRUE(module.available()) << module.error();
    std::unique_ptr<ImapClient> client = module.newClient({}, 5);
    ASSERT_NE(client, nullptr);
    // Port 1: nobody listens; the refusal comes back as words.
    EXPECT_EQ(client->connect({"127.0.0.1", 1, ImapSecurity::None, ""}), "Cannot connect to 127.0.0.1:1");
}

}  // namespace
}  // namespace prv::test
