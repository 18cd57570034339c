// The command strings of the exports, as a service under "PROGMAN" receives them.
#include "progroups/grpdde32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dde/dde_registry.h"
#include "progroups/desktop_services.h"

namespace prv::progroups {
namespace {

// Writes down every conversation and refuses every command, as a service
// that understands none of them would.
class RecordingServer : public dde::DdeServer {
public:
    // Notes the topic even if no command follows, so an empty topics list proves that no
    // conversation was opened.
    std::unique_ptr<dde::DdeConversation> connect(std::string_view topic) override {
        topics.emplace_back(topic);
        return std::make_unique<Conversation>(*this);
    }

    std::vector<std::string> topics;
    std::vector<std::string> executed;
    std::vector<std::string> requested;
    // What a request is answered with. No value means the item is refused, which is different from
    // an empty list of groups.
    std::optional<std::string> groupsItem;

private:
    // Keeps its records in the server, so they can be read after the export has ended the
    // conversation. It holds only a reference, so the server must outlive it.
    class Conversation : public dde::DdeConversation {
    public:
        explicit Conversation(RecordingServer& server) : server_(server) {}
        bool execute(std::string_view command) override {
            server_.executed.emplace_back(command);
            return false;
        }
        std::optional<std::string> request(std::string_view item) override {
            server_.requested.emplace_back(item);
            return server_.groupsItem;
        }

    private:
        RecordingServer& server_;
    };
};

class Grpdde32Commands : public ::testing::Test {
protected:
    // Must stand before registration_, which is built from it. Members are destroyed in reverse
    // order, so the registration goes first.
    std::shared_ptr<RecordingServer> server_ = std::make_shared<RecordingServer>();
    dde::ScopedDdeServer registration_{desktopServices(), "PROGMAN", server_};
};

// One call of an export and the exact command text that the service must receive. An empty text
// means that an empty command is still sent, not that nothing is sent.
struct CommandCase {
    const char* label;
    std::function<int32_t()> call;
    std::string sent;
};

const std::vector<CommandCase>& commandCases() {
    // Built once and used by two tests, with the service and without it. The rows show that a null
    // string is treated like an empty one, that the largest unsigned number is written without a
    // sign, and that any non-zero argument tried for pmExit becomes 1.
    static const std::vector<CommandCase> cases = {
        {"group with file", [] { return pmCreateGroup("Parvolant 32", "/opt/prv/"); },
         "[CreateGroup(Parvolant 32,/opt/prv/)]"},
        {"group, empty file", [] { return pmCreateGroup("Parvolant 32", ""); }, "[CreateGroup(Parvolant 32)]"},
        {"group, null file", [] { return pmCreateGroup("Parvolant 32", nullptr); }, "[CreateGroup(Parvolant 32)]"},
        {"null group", [] { return pmCreateGroup(nullptr, nullptr); }, "[CreateGroup()]"},
        {"delete group", [] { return pmDeleteGroup("Parvolant 32"); }, "[DeleteGroup(Parvolant 32)]"},
        {"delete empty group", [] { return pmDeleteGroup(""); }, ""},
        {"delete null group", [] { return pmDeleteGroup(nullptr); }, ""},
        {"show 6", [] { return pmShowGroup("Parvolant 32", 6); }, "[ShowGroup(Parvolant 32,6)]"},
        {"show largest", [] { return pmShowGroup("G", 4294967295u); }, "[ShowGroup(G,4294967295)]"},
        {"show empty group", [] { return pmShowGroup("", 6); }, ""},
        {"show null group", [] { return pmShowGroup(nullptr, 1); }, ""},
        {"item with icon",
         [] { return pmAddItem("\"/opt/prv/prvln32\"", "Parvolant 32", "/opt/prv/prvln32.ico", 0, "\"/opt/prv\""); },
         "[AddItem(\"/opt/prv/prvln32\",Parvolant 32,/opt/prv/prvln32.ico,0,,,\"/opt/prv\")]"},
        {"item, icon index",
         [] { return pmAddItem("/bin/x", "X", "/i.ico", 4294967295u, "/d"); },
         "[AddItem(/bin/x,X,/i.ico,4294967295,,,/d)]"},
        // Without an icon path the index goes too: four empty fields.
        {"item, empty icon", [] { return pmAddItem("/bin/x", "X", "", 7, "/d"); }, "[AddItem(/bin/x,X,,,,,/d)]"},
        {"item, null icon and directory", [] { return pmAddItem("/bin/x", "X", nullptr, 7, nullptr); },
         "[AddItem(/bin/x,X,,,,,)]"},
        {"item, all null", [] { return pmAddItem(nullptr, nullptr, nullptr, 0, nullptr); }, "[AddItem(,,,,,,)]"},
        {"delete item", [] { return pmDeleteItem("Parvolant 32"); }, "[DeleteItem(Parvolant 32)]"},
        {"delete empty item", [] { return pmDeleteItem(""); }, ""},
        {"replace item", [] { return pmReplaceItem("Parvolant 32"); }, "[ReplaceItem(Parvolant 32)]"},
        {"replace null item", [] { return pmReplaceItem(nullptr); }, ""},
        {"reload", [] { return pmReload("Parvolant 32"); }, "[ReloadGroup(Parvolant 32)]"},
        {"reload empty", [] { return pmReload(""); }, ""},
        {"exit 5", [] { return pmExit(5); }, "[ExitProgman(1)]"},
        {"exit -1", [] { return pmExit(-1); }, "[ExitProgman(1)]"},
        {"exit 0", [] { return pmExit(0); }, "[ExitProgman(0)]"},
    };
    return cases;
}

TEST_F(Grpdde32Commands, EachExportSendsItsCommandInOneConversation) {
    for (const CommandCase& c : commandCases()) {
        // The server lives through the whole loop, so what the previous case recorded has to go
        // first.
        server_->executed.clear();
        server_->topics.clear();
        // The service refuses every command: the result tells only that it was sent.
        EXPECT_EQ(c.call(), 1) << c.label;
        EXPECT_EQ(server_->topics, std::vector<std::string>{"PROGMAN"}) << c.label;
        // The list must hold exactly one entry, so "delete empty group" passes only if one empty
        // command arrived.
        EXPECT_EQ(server_->executed, std::vector<std::string>{c.sent}) << c.label;
    }
}

TEST_F(Grpdde32Commands, WithoutTheServiceEveryExportFails) {
    // A null server leaves nothing to answer under the name while this object lives, although the
    // fixture has registered its own server there.
    dde::ScopedDdeServer none(desktopServices(), "PROGMAN", nullptr);
    for (const CommandCase& c : commandCases()) EXPECT_EQ(c.call(), 0) << c.label;
    EXPECT_EQ(pmGetGroups(), nullptr);
    EXPECT_TRUE(server_->executed.empty());
}

// Finds the longest name that each command can carry and checks both sides of that limit: the
// longest one goes out whole, and one more character makes the export return 0 with nothing sent
// or shortened.
TEST_F(Grpdde32Commands, CommandsFillTheBufferButNeverPassIt) {
    struct LimitCase {
        const char* label;
        std::function<int32_t(const std::string&)> call;
    };
    // Each row puts the growing text into one argument and keeps the others fixed. The show row
    // uses the widest number, ten digits, so the number's length counts toward the limit as well.
    const LimitCase cases[] = {
        {"create with file", [](const std::string& n) { return pmCreateGroup("G", n.c_str()); }},
        {"create", [](const std::string& n) { return pmCreateGroup(n.c_str(), ""); }},
        {"delete group", [](const std::string& n) { return pmDeleteGroup(n.c_str()); }},
        {"show", [](const std::string& n) { return pmShowGroup(n.c_str(), 4294967295u); }},
        {"item with icon", [](const std::string& n) { return pmAddItem("/bin/x", "X", n.c_str(), 12, "/d"); }},
        {"item directory", [](const std::string& n) { return pmAddItem("/bin/x", "X", "", 0, n.c_str()); }},
        {"item command", [](const std::string& n) { return pmAddItem(n.c_str(), nullptr, nullptr, 0, nullptr); }},
        {"delete item", [](const std::string& n) { return pmDeleteItem(n.c_str()); }},
        {"replace item", [](const std::string& n) { return pmReplaceItem(n.c_str()); }},
        {"reload", [](const std::string& n) { return pmReload(n.c_str()); }},
    };
    for (const LimitCase& c : cases) {
        server_->executed.clear();
        ASSERT_EQ(c.call("x"), 1) << c.label;
        // The one-character call measures the fixed text around the name. "[DeleteItem(x)]" has 15
        // characters, so 14 are fixed and the longest name is 255 - 14 = 241.
        const std::size_t around = server_->executed.at(0).size() - 1;
        // 255 characters and the terminating zero fill the 256 bytes.
        const std::string fitting(255 - around, 'n');
        server_->executed.clear();
        EXPECT_EQ(c.call(fitting), 1) << c.label;
        ASSERT_EQ(server_->executed.size(), 1u) << c.label;
        EXPECT_EQ(server_->executed[0].size(), 255u) << c.label;
        // The whole name must be there: a command cut to 255 characters would pass the size check
        // alone.
        EXPECT_NE(server_->executed[0].find(fitting), std::string::npos) << c.label;

        server_->executed.clear();
        server_->topics.clear();
        // One more character makes 256, which leaves no room for the terminating zero.
        EXPECT_EQ(c.call(fitting + "n"), 0) << c.label;
        // A length far beyond the buffer must be refused in the same way as one that just misses.
        EXPECT_EQ(c.call(std::string(5000, 'n')), 0) << c.label;
        EXPECT_TRUE(server_->topics.empty()) << c.label;  // refused before any conversation
    }
}

TEST_F(Grpdde32Commands, GroupListIsACopyOfTheProgmanItem) {
    server_->groupsItem = "Main\r\nStartup\r\n";
    char* groups = pmGetGroups();
    ASSERT_NE(groups, nullptr);
    EXPECT_STREQ(groups, "Main\r\nStartup\r\n");
    // The list is allocated for the caller, who releases it with free and not with delete.
    std::free(groups);
    // The item asked for has the same name as the topic. The list comes from a request, so no
    // command may be recorded.
    EXPECT_EQ(server_->requested, std::vector<std::string>{"PROGMAN"});
    EXPECT_TRUE(server_->executed.empty());

    // An empty answer is still an answer: the caller gets an empty string, which must be freed
    // too.
    server_->groupsItem = "";
    groups = pmGetGroups();
    ASSERT_NE(groups, nullptr);
    EXPECT_STREQ(groups, "");
    std::free(groups);

    // Without an answer the result is null, the same as when no service is registered.
    server_->groupsItem.reset();
    EXPECT_EQ(pmGetGroups(), nullptr);
}

}  // namespace
}  // namespace prv::progroups
