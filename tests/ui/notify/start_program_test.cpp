// StartProgram: how a command text splits into program, arguments and working
// directory, a real program started without a shell, and documents and URLs
// handed to the desktop.
#include "ui/notify/start_program.h"

#include <QDesktopServices>
#include <QObject>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/notify/recording_players.h"

namespace prv::test {

// Records what the desktop was asked to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() {
        for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedUrls() override {
        for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(scheme);
    }
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }

private:
    static constexpr const char* kSchemes[] = {"file", "http", "https", "mailto"};
};

namespace {

struct ParseCase {
    const char* text;
    bool parsed;
    const char* program = "";
    const char* arguments = "";
    const char* workingDirectory = "";
};

TEST(ParseProgramCommand, SplitsProgramArgumentsAndDirectory) {
    const ParseCase cases[] = {
        {"", false},
        {"   ", false},
        {"x", false},
        {"  x \t", false},
        {"\"", false},
        {"xy", true, "xy"},
        {"mailer", true, "mailer"},
        {"/usr/bin/mailer", true, "/usr/bin/mailer", "", "/usr/bin"},
        {"/usr/bin/mailer -a -b", true, "/usr/bin/mailer", "-a -b", "/usr/bin"},
        {"  /usr/bin/mailer  -a  ", true, "/usr/bin/mailer", " -a", "/usr/bin"},
        {"/mailer -a", true, "/mailer", "-a", "/"},
        {"bin/mailer", true, "bin/mailer", "", "bin"},
        // A quoted program may hold blanks; its arguments begin with the blank after it.
        {"\"/opt/my mail/mailer\" -compose \"a b\"", true, "/opt/my mail/mailer",
         " -compose \"a b\"", "/opt/my mail"},
        {"\"/opt/my mail/mailer\"", true, "/opt/my mail/mailer", "", "/opt/my mail"},
        {"\"/opt/mailer\"-x", true, "/opt/mailer", "-x", "/opt"},
        // Without its closing quote, the first blank ends the program.
        {"\"/opt/my mail/mailer", true, "/opt/my", "mail/mailer", "/opt"},
        // An unquoted program ends at its first blank, even before a quoted argument.
        {"mailer \"/home/me/my box\"", true, "mailer", "\"/home/me/my box\""},
        {"/usr/bin/mailer -f \"/home/me/my box\" -x", true, "/usr/bin/mailer",
         "-f \"/home/me/my box\" -x", "/usr/bin"},
        {"https://example.com/mail?box=1", true, "https://example.com/mail?box=1", "",
         "https://example.com"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(std::string("[") + c.text + "]");
        const std::optional<ProgramCommand> parsed = parseProgramCommand(c.text);
        ASSERT_EQ(parsed.has_value(), c.parsed);
        if (!parsed) continue;
        EXPECT_EQ(parsed->program, c.program);
        EXPECT_EQ(parsed->arguments, c.arguments);
        EXPECT_EQ(parsed->workingDirectory, c.workingDirectory);
    }
}

// A program in a directory with a blank in its name that writes its working
// directory and then each argument on a line of its own.
class ArgvScript {
public:
    ArgvScript() {
        std::filesystem::create_directory(dir_);
        std::ofstream(script_) << "#!/bin/sh\n"
                                  "out=\"$(dirname \"$0\")/argv.txt\"\n"
                                  "pwd > \"$out.part\"\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                                  "mv \"$out.part\" \"$out\"\n";
        std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
    }
    std::string dir() const { return dir_.string(); }
    std::string script() const { return script_.string(); }
    std::string root() const { return temp_.path().string(); }

    // The lines it wrote, once it has run.
    std::vector<std::string> waitForLines() const {
        const std::filesystem::path out = dir_ / "argv.txt";
        waitUntil([&] { return std::filesystem::exists(out); });
        std::vector<std::string> lines;
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    TempDir temp_{"prv-start"};
    std::filesystem::path dir_ = temp_.path() / "my programs";
    std::filesystem::path script_ = dir_ / "argv.sh";
};

TEST(StartProgram, StartsAQuotedProgramWithItsArgumentsAndNoShell) {
    ArgvScript program;
    OpenedUrls desktop;
    const std::string root = program.root();
    startProgram("  \"" + program.script() + "\" one \"two words\" ; touch " + root +
                 "/semi $(touch " + root + "/sub) `touch " + root + "/tick` | cat > " + root + "/pipe  ");
    const std::vector<std::string> expected = {
        program.dir(), "one", "two words", ";", "touch", root + "/semi", "$(touch", root + "/sub)",
        "`touch", root + "/tick`", "|", "cat", ">", root + "/pipe"};
    EXPECT_EQ(program.waitForLines(), expected);
    for (const char* made : {"semi", "sub", "sub)", "tick", "tick`", "pipe"}) {
        EXPECT_FALSE(std::filesystem::exists(root + "/" + made)) << made;
    }
    EXPECT_TRUE(desktop.urls.empty());
}

TEST(StartProgram, FindsABareProgramNameOnTheSearchPath) {
    ArgvScript program;
    const char* path = std::getenv("PATH");
    ScopedEnvironment searchPath("PATH", program.dir() + ":" + (path ? path : "/usr/bin:/bin"));
    startProgram("argv.sh --inbox");
    const std::vector<std::string> lines = program.waitForLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "--inbox");
}

TEST(StartProgram, OpensDocumentsAndUrlsWithTheDesktop) {
    TempDir dir("prv-open");
    const std::string document = dir.file("read me.txt");
    std::ofstream(document) << "text";
    const struct {
        std::string command;
        QUrl opened;  // empty: nothing is opened
    } cases[] = {
        {"https://example.com/mail?box=1", QUrl("https://example.com/mail?box=1")},
        {"mailto:me@example.com", QUrl("mailto:me@example.com")},
        {"\"" + document + "\" ignored", QUrl::fromLocalFile(QString::fromStdString(document))},
        // Not executable: a document, not a program.
        {dir.file("notes.sh") + " -x", QUrl::fromLocalFile(QString::fromStdString(dir.file("notes.sh")))},
        // Neither program nor file: the desktop fails silently.
        {"/no/such/program -x", QUrl::fromLocalFile(QStringLiteral("/no/such/program"))},
        {"x", QUrl()},
        {"  ", QUrl()},
    };
    std::ofstream(dir.file("notes.sh")) << "#!/bin/sh\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        OpenedUrls desktop;
        startProgram(c.command);
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(desktop.urls.empty());
        } else {
            EXPECT_EQ(desktop.urls, std::vector<QUrl>{c.opened});
        }
    }
}

}  // namespace
}  // namespace prv::test

#include "start_program_test.moc"
