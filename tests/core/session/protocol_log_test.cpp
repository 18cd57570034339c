/*
 * Checks the log of the mail protocols: the layout of a line, how the file is created and appended
 * to, when nothing is written, and the masking of passwords. ProtocolLog takes a path, a clock and
 * an optional callback for trouble, and each call to log adds one line stamped with the clock's
 * time. maskedForLog covers POP3 commands, while maskedFormPost covers web log-ins and is applied
 * by log itself to what was sent.
 */
#include "core/session/protocol_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/ports/clock.h"
#include "core/session/session_channel.h"

namespace prv {
namespace {

std::string readFile(const std::filesystem::path& path) {
    // Binary mode hands over the line ends as they were written, which the expected texts spell
    // out byte by byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a directory of its own, a log path inside it that does not exist yet, and a
// clock that stands at 09:07:04 until a test moves it.
class ProtocolLogFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("prv-log-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that broke off may have left a directory of the same name, and the log
        // would append to what lies there.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = dir_ / "prvln32a.log";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::filesystem::path path_;
    ManualClock clock_{makeDateTime({2024, 3, 5, 9, 7, 4, 0})};
};

// Two blanks stand before and after the number field, so 12 comes with five blanks in front and
// 12345 with two. An empty text still leaves the two blanks at the end.
TEST(ProtocolLogLine, SocketNumberIsRightAlignedInFivePlaces) {
    EXPECT_EQ(ProtocolLog::formatLine("09:07:04", "SND", 12, "USER bob"),
              "09:07:04 SND     12  USER bob");
    EXPECT_EQ(ProtocolLog::formatLine("23:59:59", "CLO", 12345, "Last: 7"),
              "23:59:59 CLO  12345  Last: 7");
    EXPECT_EQ(ProtocolLog::formatLine("00:00:00", "CON", 0, ""), "00:00:00 CON      0  ");
}

TEST_F(ProtocolLogFile, CreatesThenAppendsOneLinePerCall) {
    ProtocolLog log(path_.string(), &clock_);
    ASSERT_TRUE(log.enabled());
    log.log("PCO", 12, "pop.example.org:110");
    clock_.advanceSeconds(61);
    // The log adds its own "\n" and does not trim the text, so a reply that ends in "\r\n" is
    // followed by an empty line in the file.
    log.log("REC", 12, "+OK ready\r\n");
    EXPECT_EQ(readFile(path_),
              "09:07:04 PCO     12  pop.example.org:110\n"
              "09:08:05 REC     12  +OK ready\r\n\n");

    struct stat st{};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the log holds mail headers";

    ::chmod(path_.c_str(), 0644);
    ProtocolLog again(path_.string(), &clock_);  // a later run appends too
    again.log("CON", 3, "");
    EXPECT_TRUE(readFile(path_).ends_with("\n09:08:05 CON      3  \n"));
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "an older, wider log is narrowed";
}

// A link planted at the log's name is not followed; the first line that
// cannot be written is reported, the later ones are not.
TEST_F(ProtocolLogFile, ALinkAtItsNameIsRefusedAndReportedOnce) {
    // A real file behind the link, so that a write through it would show up as changed content.
    const std::filesystem::path target = dir_ / "target";
    { std::ofstream(target) << "kept\n"; }
    std::filesystem::create_symlink(target, path_);
    std::vector<std::string> reports;
    ProtocolLog log(path_.string(), &clock_, [&](const std::string& m) { reports.push_back(m); });
    log.log("REC", 1, "+OK ready");
    log.log("SND", 1, "CAPA");
    EXPECT_EQ(readFile(target), "kept\n");
    EXPECT_EQ(reports, std::vector<std::string>{"The protocol log " + path_.string() +
                                                " is not written: it is a symbolic link"});
}

TEST_F(ProtocolLogFile, SwitchedOffWritesNothing) {
    // Without a path there is no file to write to. Without a clock, as in the second log below, a
    // line would have no time, so a valid path alone creates nothing either.
    ProtocolLog off;
    EXPECT_FALSE(off.enabled());
    off.log("SND", 1, "USER bob");
    ProtocolLog noClock(path_.string(), nullptr);
    noClock.log("SND", 1, "USER bob");
    EXPECT_FALSE(std::filesystem::exists(path_));
}

// The whole command word decides: PASS is masked even with no argument, while "PASSWORD x" is
// another word and stays. The mask has six characters whatever was sent, so it does not give away
// the length; for APOP it hides the user name too.
TEST(LogMasking, SecretsOfPassAndApopNeverReachTheLog) {
    struct Case {
        const char* sent;
        const char* logged;
    };
    const Case cases[] = {
        {"PASS secret", "PASS xxxxxx"},
        {"PASS ", "PASS xxxxxx"},
        {"PASS", "PASS xxxxxx"},
        {"APOP mrose c4c9334bac560ecc979e58001b3e22fb", "APOP xxxxxx"},
        {"USER bob", "USER bob"},
        {"PASSWORD x", "PASSWORD x"},
        {"STAT", "STAT"},
        {"TOP 1 1", "TOP 1 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(maskedForLog(c.sent), c.logged) << c.sent;
}

// The web-mail log-in posts: the password field of a form body, wherever it
// stands and however empty, is masked; the rest of the request stays.
TEST(LogMasking, PasswordFieldsOfFormPostsNeverReachTheLog) {
    // The mixed case of the content type header and its value must not prevent the match. The
    // Content-Length of 9 fits none of the bodies below, so masking must not depend on it.
    const std::string head =
        "POST /cgi-bin/start HTTP/1.1\r\nAccept: */*\r\n"
        "content-type: Application/X-WWW-Form-Urlencoded\r\nHost: h.example\r\n"
        "Content-Length: 9\r\n\r\n";
    struct Case {
        std::string sent;
        std::string logged;
    };
    // A value is masked up to the next "&" or the line end, and each matching field is masked, not
    // just the first. The field name must match as a whole, in any letter case: PASSWORD is
    // masked, mypasswd is kept.
    const Case cases[] = {
        {head + "login=jo&passwd=p%26ss%3Dw+%2B1%25&enter=Enter\r\n\r\n",
         head + "login=jo&passwd=xxxxxx&enter=Enter\r\n\r\n"},
        {head + ".done=x&login=jo&passwd=s3cret\r\n\r\n", head + ".done=x&login=jo&passwd=xxxxxx\r\n\r\n"},
        {head + "passwd=&PASSWORD=two", head + "passwd=xxxxxx&PASSWORD=xxxxxx"},
        {head + "login=jo&mypasswd=keep\r\n\r\n", head + "login=jo&mypasswd=keep\r\n\r\n"},
        // Not a form post: nothing to mask.
        {"POST / HTTP/1.1\r\nContent-Type: text/plain\r\n\r\npasswd=shown\r\n",
         "POST / HTTP/1.1\r\nContent-Type: text/plain\r\n\r\npasswd=shown\r\n"},
        {"passwd=shown", "passwd=shown"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProtocolLog::maskedFormPost(c.sent), c.logged) << c.sent;
}

// The test above calls the masking directly; this one makes sure that log applies it, and only to
// lines marked "SND". A received text is logged unchanged.
TEST_F(ProtocolLogFile, SentFormPostsAreLoggedMasked) {
    ProtocolLog log(path_.string(), &clock_);
    const std::string post =
        "POST /config/login HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n"
        "login=jo&passwd=s3cret\r\n\r\n";
    log.log("SND", 4, post);
    log.log("REC", 4, "passwd=echoed");
    const std::string text = readFile(path_);
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
    EXPECT_NE(text.find("login=jo&passwd=xxxxxx\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("REC      4  passwd=echoed"), std::string::npos) << "only what was sent";
}

}  // namespace
}  // namespace prv
