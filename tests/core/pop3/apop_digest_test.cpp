/*
 * Checks the APOP digest, the MD5 of the greeting's time stamp, angle brackets included, followed
 * by the password; an empty string means that the greeting offers no stamp.
 */
#include "core/pop3/apop_digest.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

TEST(ApopDigest, MatchesTheExampleOfRfc1939) {
    EXPECT_EQ(apopDigest("+OK POP3 server ready <1896.697170952@dbc.mtview.ca.us>\r\n", "tanstaaf"),
              "c4c9334bac560ecc979e58001b3e22fb");
}

TEST(ApopDigest, TimeStampIsTakenFromTheGreetingLineOnly) {
    // Text around the time stamp does not enter the digest.
    EXPECT_EQ(apopDigest("+OK hi <1896.697170952@dbc.mtview.ca.us> more <x>\r\n", "tanstaaf"),
              "c4c9334bac560ecc979e58001b3e22fb");
    // A stamp after the first CR LF does not count, even though it is well formed.
    EXPECT_EQ(apopDigest("+OK no stamp\r\n<1896.697170952@dbc.mtview.ca.us>\r\n", "tanstaaf"), "");
}

TEST(ApopDigest, WithoutTimeStampTheDigestIsEmpty) {
    EXPECT_EQ(apopDigest("+OK POP3 ready\r\n", "tanstaaf"), "");
    // An opening bracket without its closing one is no stamp.
    EXPECT_EQ(apopDigest("+OK POP3 ready <unclosed\r\n", "tanstaaf"), "");
    EXPECT_EQ(apopDigest("", "tanstaaf"), "");
}

TEST(ApopDigest, IsLowerCaseHexOfThirtyTwoDigits) {
    const std::string d = apopDigest("+OK <a@b>\r\n", "");
    ASSERT_EQ(d.size(), 32u);
    EXPECT_EQ(d.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The same stamp with another password must change the digest.
    EXPECT_NE(d, apopDigest("+OK <a@b>\r\n", "x"));
}

}  // namespace
}  // namespace prv
