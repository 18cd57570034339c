#pragma once
// The members of one JSON object (RFC 8259), as token endpoints, device
// endpoints and SASL error challenges answer: strings decoded to UTF-8,
// numbers, true, false and null as their text. A nested object or array is
// passed over (without recursion, however deep) and kept as nothing.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace prv {

struct JsonMember {
    enum class Kind { String, Number, Boolean, Null, Nested };
    Kind kind = Kind::Null;
    std::string text;  // a string's value, a number's or a literal's text
};

class JsonObject {
public:
    // Nothing for text that is not one object (with blanks around it).
    static std::optional<JsonObject> parse(std::string_view text);

    // The string member's value; nothing when absent or not a string.
    std::optional<std::string> string(std::string_view name) const;
    // A number member that is a whole number (or a string of digits, as some
    // servers send "expires_in"); nothing otherwise.
    std::optional<long long> integer(std::string_view name) const;
    bool has(std::string_view name) const { return members_.find(name) != members_.end(); }

private:
    std::map<std::string, JsonMember, std::less<>> members_;
};

}  // namespace prv
