/*
 * Checks how a system version is turned into text and judged as supported, first with made-up
 * versions and then with the running system. The made-up ones go straight to the free functions,
 * while PosixSystemInfo is compared with what uname reports. A translator that marks its output
 * shows which texts pass through translation.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include "platform/system/posix_system_info.h"
#include "platform/system/system_version.h"

namespace prv {
namespace {

class PrefixTranslator final : public Translator {
public:
    // The prefix makes a translated text visible in the result: version lines must come out
    // without it.
    std::string translate(std::string_view english) override { return "T:" + std::string(english); }
    std::string translateBack(std::string_view text) override { return std::string(text); }
};

TEST(SystemVersion, DescribesNameReleaseAndVersion) {
    PrefixTranslator translator;
    EXPECT_EQ(describeSystemVersion(SystemVersion{"Linux", "6.1.0-18-amd64"}, translator),
              "Linux 6.1.0-18-amd64 ver 6.1");
    // A missing minor number counts as 0, and a release without a number, as in the next check,
    // drops the "ver" part.
    EXPECT_EQ(describeSystemVersion(SystemVersion{"Linux", "5"}, translator), "Linux 5 ver 5.0");
    EXPECT_EQ(describeSystemVersion(SystemVersion{"Odd", "unknown"}, translator), "Odd unknown");
}

TEST(SystemVersion, UnreadableVersionIsReportedTranslated) {
    PrefixTranslator translator;
    EXPECT_EQ(describeSystemVersion(std::nullopt, translator), "T:Unable to retreive version data.");
}

TEST(SystemVersion, SupportedUnlessMajorBelowFour) {
    EXPECT_TRUE(isSystemVersionSupported(SystemVersion{"Linux", "4.0.0"}));
    // Numbers must be compared as numbers: as text, "10" would sort below "4".
    EXPECT_TRUE(isSystemVersionSupported(SystemVersion{"Linux", "10.2"}));
    EXPECT_FALSE(isSystemVersionSupported(SystemVersion{"Linux", "3.19.8"}));
    EXPECT_TRUE(isSystemVersionSupported(SystemVersion{"Linux", "unreadable"}));
    EXPECT_TRUE(isSystemVersionSupported(std::nullopt));
}

TEST(PosixSystemInfo, ReportsTheRunningSystem) {
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    PrefixTranslator translator;
    const PosixSystemInfo info(translator);
    // rfind from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(info.versionText().rfind(std::string(names.sysname) + " " + names.release + " ver ", 0), 0u);
    EXPECT_FALSE(info.localHostName().empty());
    EXPECT_TRUE(info.systemVersionSupported());
}

}  // namespace
}  // namespace prv
