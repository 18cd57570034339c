#pragma once
// The per-user registry kept in an INI-style file: one section per key (its
// backslash path), one entry per value. Keys and value names are compared
// without regard to case; a key's parents exist while it does. Values may
// hold any byte: the file writes unsafe bytes as "%XX". The file is
// replaced whole on every change and readable by its owner only.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ports/registry.h"

namespace prv {

class FileRegistry final : public Registry {
public:
    // Reads the file now; a missing file is an empty registry.
    explicit FileRegistry(std::string path);
    // The registry of the user: $XDG_CONFIG_HOME/parvolant32/registry.ini.
    static std::unique_ptr<FileRegistry> openDefault();

    const std::string& path() const { return path_; }
    // The system's text for the last failed write.
    const std::string& lastError() const { return lastError_; }

    bool keyExists(const std::string& key) const override;
    std::optional<std::string> readValue(const std::string& key,
                                         const std::string& name) const override;
    bool writeValue(const std::string& key, const std::string& name,
                    const std::string& value) override;
    bool deleteKey(const std::string& key) override;
    std::vector<std::string> subKeys(const std::string& key) const override;
    std::vector<std::string> valueNames(const std::string& key) const override;

    struct Key {
        std::string path;
        std::vector<std::pair<std::string, std::string>> values;
    };

private:
    const Key* findKey(const std::string& normalizedPath) const;
    bool store(std::vector<Key> next);

    std::string path_;
    std::vector<Key> keys_;
    std::string lastError_;
};

// The file's text for these keys, and back.
std::string registryFileText(const std::vector<FileRegistry::Key>& keys);
std::vector<FileRegistry::Key> parseRegistryFileText(std::string_view text);

}  // namespace prv
