#pragma once
// What a service answers in a conversation: execute a command string, and give
// the text of a named data item. Both sides are in this process; there is no
// time-out to honour.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace prv::dde {

class DdeConversation {
public:
    virtual ~DdeConversation() = default;
    // True when the service acknowledged the command, false when it refused it.
    virtual bool execute(std::string_view command) = 0;
    // The item's text, or nothing when the service has no such item.
    virtual std::optional<std::string> request(std::string_view item) = 0;
};

class DdeServer {
public:
    virtual ~DdeServer() = default;
    // A conversation on the topic, or null when the service refuses it.
    virtual std::unique_ptr<DdeConversation> connect(std::string_view topic) = 0;
};

}  // namespace prv::dde
