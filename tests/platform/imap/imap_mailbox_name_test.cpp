// IMAP mailbox names as a person reads them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/imap/imap_client.h"

namespace prv::test {
namespace {

TEST(ImapMailboxNames, ModifiedUtf7IsDecoded) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"INBOX", "INBOX"},
        {"Entw&APw-rfe", "Entwürfe"},
        {"&ZeVnLIqe-", "日本語"},
        {"Tom &- Jerry", "Tom & Jerry"},
        {"&2D3eAA-", "\xF0\x9F\x98\x80"},  // a surrogate pair
        {"Broken &APw", "Broken &APw"},     // not closed: shown as it is
        {"Bad &A*w-", "Bad &A*w-"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(imapMailboxDisplayName(name), shown) << name;
}

}  // namespace
}  // namespace prv::test
