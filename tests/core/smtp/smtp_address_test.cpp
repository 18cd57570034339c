/*
 * Pins down the small text rules the SMTP sender depends on before it talks to a server. A queued
 * recipient is shortened to its bare address, the result must fit inside one command, and the
 * server setting is split into host and port. The cases are tables of input and expected result,
 * with the odd inputs among them.
 */
#include "core/smtp/smtp_address.h"

#include <gtest/gtest.h>

#include "core/settings/records.h"
#include "core/smtp/smtp_sender.h"

namespace prv {
namespace {

TEST(SmtpAddress, ShortensToTheAddressInsideTheAngleBrackets) {
    struct Case {
        std::string_view queued;
        std::string_view shortened;
    };
    // The address runs from the first opening bracket to the first closing one after it, so
    // "a<b<c>d>" gives "b<c". Without an opening bracket the text still ends at a closing one.
    const Case cases[] = {
        {"Jane <jane@x.example>", "jane@x.example"},
        {"jane@x.example", "jane@x.example"},
        {"<jane@x.example>", "jane@x.example"},
        {"\"Doe, Jane\" <jane@x.example> (home)", "jane@x.example"},
        {"jane@x.example>", "jane@x.example"},
        {"<>", ""},
        {"a<b<c>d>", "b<c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortenRecipient(c.queued), c.shortened) << c.queued;
    }
}

TEST(SmtpAddress, OnlyAnAddressThatFitsOneCommandIsSendable) {
    EXPECT_TRUE(isSendableAddress("jane@x.example"));
    // A blank, control character or angle bracket would end or split the command. The explicit
    // length 5 keeps the NUL inside the last string.
    for (std::string_view bad : {std::string_view(""), std::string_view("Jane Doe"),
                                 std::string_view("jane@x\texample"), std::string_view("b<c"),
                                 std::string_view("a>b"), std::string_view("a@b\r\nRSET"),
                                 std::string_view("a@b\n"), std::string_view("a@b\0c", 5)}) {
        EXPECT_FALSE(isSendableAddress(bad)) << bad;
    }
}

TEST(SmtpServer, PortFollowsTheHostOrIs25) {
    struct Case {
        std::string_view setting;
        std::string_view host;
        int port;
    };
    // A port that is missing or not a number falls back to 25, and the colon never stays in the
    // host.
    const Case cases[] = {
        {"mail.example", "mail.example", 25},
        {"mail.example:2525", "mail.example", 2525},
        {"mail.example:", "mail.example", 25},
        {"mail.example:smtp", "mail.example", 25},
        {"", "", 25},
    };
    for (const Case& c : cases) {
        SettingsRecord settings{};
        settings.sSMTPServer = c.setting;
        const HostPort server = SmtpSender::smtpServer(settings);
        EXPECT_EQ(server.host, c.host) << c.setting;
        EXPECT_EQ(server.port, c.port) << c.setting;
    }
}

}  // namespace
}  // namespace prv
