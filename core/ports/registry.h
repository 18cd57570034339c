#pragma once
// The per-user registry as the program uses it: keys named by paths such as
// "Software\\Parvolant 32" (backslash-separated, compared without regard to
// case), each holding named text values. The platform stores it in a file.
#include <optional>
#include <string>
#include <vector>

namespace prv {

class Registry {
public:
    virtual ~Registry() = default;
    virtual bool keyExists(const std::string& key) const = 0;
    virtual std::optional<std::string> readValue(const std::string& key,
                                                 const std::string& name) const = 0;
    // Creates the key when it is missing. False when the store cannot be written.
    virtual bool writeValue(const std::string& key, const std::string& name,
                            const std::string& value) = 0;
    // Removes the key with its values and subkeys. False when it cannot.
    virtual bool deleteKey(const std::string& key) = 0;
    virtual std::vector<std::string> subKeys(const std::string& key) const = 0;
    virtual std::vector<std::string> valueNames(const std::string& key) const = 0;
};

}  // namespace prv
