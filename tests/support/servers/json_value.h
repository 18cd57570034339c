#pragma once
// Just enough JSON to read what the server scripts write: their start-up
// line and the records of received mail. Strings come back as bytes; the
// lone surrogates U+DC80..U+DCFF that Python writes for undecodable bytes
// turn back into those bytes.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace prv::test {

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;

    JsonValue() = default;
    // Throws std::runtime_error naming the offset of the first fault.
    static JsonValue parse(std::string_view text);

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    double number() const;
    long long integer() const { return static_cast<long long>(number()); }
    const std::string& string() const;
    const Array& array() const;
    // Throws when this is no object or the member is missing.
    const JsonValue& operator[](std::string_view name) const;
    bool has(std::string_view name) const;

private:
    friend class JsonParser;
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Object>>
        value_;
};

}  // namespace prv::test
