/*
 * Checks that a DDE registry leads a service name to the server registered under it, whatever the
 * letter case, and that a scoped registration hands the name back when it ends. Each fake server
 * answers requests with its own topic, so the text that comes back shows which server was reached.
 * No answer means either that the name has no server or that the server refused the topic.
 */
#include "platform/dde/dde_registry.h"

#include <gtest/gtest.h>

namespace prv::dde {
namespace {

class TopicServer : public DdeServer {
public:
    explicit TopicServer(std::string topic) : topic_(std::move(topic)) {}
    std::unique_ptr<DdeConversation> connect(std::string_view topic) override {
        if (topic != topic_) return nullptr;
        return std::make_unique<Conversation>(topic_);
    }

private:
    class Conversation : public DdeConversation {
    public:
        explicit Conversation(std::string name) : name_(std::move(name)) {}
        bool execute(std::string_view) override { return true; }
        // The item asked for is ignored; the topic is the server's mark of identity here.
        std::optional<std::string> request(std::string_view) override { return name_; }

    private:
        std::string name_;
    };
    std::string topic_;
};

// Folds an unknown service and a refused topic into the same nullopt, so callers see only whether
// and by whom they were answered.
std::optional<std::string> whoAnswers(DdeRegistry& registry, std::string_view service, std::string_view topic) {
    auto conversation = registry.connect(service, topic);
    if (!conversation) return std::nullopt;
    return conversation->request("name");
}

TEST(DdeRegistry, ServicesAreFoundByNameWithoutRegardToCase) {
    DdeRegistry registry;
    registry.registerServer("PROGMAN", std::make_shared<TopicServer>("PROGMAN"));
    EXPECT_EQ(whoAnswers(registry, "progman", "PROGMAN"), "PROGMAN");
    EXPECT_FALSE(whoAnswers(registry, "PROGMAN", "Other"));  // the server refuses the topic
    EXPECT_FALSE(whoAnswers(registry, "Shell", "PROGMAN"));
    EXPECT_TRUE(registry.unregisterServer("Progman"));
    EXPECT_FALSE(whoAnswers(registry, "PROGMAN", "PROGMAN"));
}

TEST(DdeRegistry, ScopedServerGivesTheNameBack) {
    DdeRegistry registry;
    registry.registerServer("PROGMAN", std::make_shared<TopicServer>("first"));
    {
        ScopedDdeServer replaced(registry, "PROGMAN", std::make_shared<TopicServer>("second"));
        EXPECT_EQ(whoAnswers(registry, "PROGMAN", "second"), "second");
        {
            // A null server hides the name for the length of the scope, and the lower-case
            // spelling must hit the same entry as PROGMAN.
            ScopedDdeServer none(registry, "progman", nullptr);
            EXPECT_FALSE(whoAnswers(registry, "PROGMAN", "second"));
        }
        EXPECT_EQ(whoAnswers(registry, "PROGMAN", "second"), "second");
    }
    EXPECT_EQ(whoAnswers(registry, "PROGMAN", "first"), "first");
    {
        // Shell had no server before, so the end of the scope must remove the entry, which the
        // failing unregisterServer below shows.
        ScopedDdeServer added(registry, "Shell", std::make_shared<TopicServer>("t"));
    }
    EXPECT_FALSE(registry.unregisterServer("Shell"));
}

}  // namespace
}  // namespace prv::dde
