/*
 * Keeps the registry in memory as a flat list of keys, read from the file once by the constructor,
 * and answers queries from that list. A change is made on a copy, which store() writes out before
 * it replaces keys_, so a failed write leaves later queries as they were. Paths from callers pass
 * through normalizeKey before they are compared. Parent keys need no entry of their own: they are
 * deduced from the paths below them. The two text functions are counterparts and share the
 * escaping.
 */
#include "platform/registry/file_registry.h"

#include <filesystem>

#include "core/settings/file_io.h"
#include "platform/ini/ini_file.h"
#include "platform/registry/config_paths.h"

namespace prv {
namespace {

// Folds A-Z only, whatever the locale; bytes above 0x7F compare exactly.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

// "\Software\Parvolant 32\" and "Software\Parvolant 32" are the same key.
std::string normalizeKey(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return std::string(key);
}

// True when path is key itself or lies below it.
bool isAtOrBelow(std::string_view path, std::string_view key) {
    // The empty path stands for the root, above every key: deleteKey with it clears the registry,
    // and subKeys lists the top level.
    if (key.empty()) return true;
    if (path.size() < key.size() || !equalNoCase(path.substr(0, key.size()), key)) return false;
    // The match must end at a separator: "Software\Parv" is no parent of "Software\Parvolant 32",
    // since an "o" follows the prefix.
    return path.size() == key.size() || path[key.size()] == '\\';
}

// The INI reader drops blanks at the ends, one pair of quotes, comment
// lines and everything after a line feed; "=" and "]" end names. Such bytes,
// and all bytes outside printable ASCII, are written as "%XX". "@" is the
// name of a key's default value (the empty name).
std::string escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up stay positive in the range test and in the shift
        // that indexes kHex.
        const auto b = static_cast<unsigned char>(text[i]);
        const bool endBlank = b == ' ' && (i == 0 || i + 1 == text.size());
        const bool special = std::string_view("%\"';=[]@").find(static_cast<char>(b)) !=
                             std::string_view::npos;
        // A "=" is 0x3D and becomes "%3D". "%" is escaped too, so a literal "%41" is written
        // "%2541" and does not come back as "A".
        if (b < 0x20 || b > 0x7E || endBlank || special) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a "%" with two hex digits after it is decoded; any other, as in a hand-edited
        // "50%", stays as it is.
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
            hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The bare "@" cannot be confused with a value really named "@", which escape() turns into "%40";
// nameFromFile must therefore compare before it decodes.
std::string nameInFile(const std::string& name) { return name.empty() ? "@" : escape(name); }
std::string nameFromFile(std::string_view name) { return name == "@" ? "" : unescape(name); }

}  // namespace

std::string registryFileText(const std::vector<FileRegistry::Key>& keys) {
    IniWriter out;
    for (const FileRegistry::Key& key : keys) {
        out.section(escape(key.path));
        for (const auto& [name, value] : key.values) out.entry(nameInFile(name), escape(value));
    }
    return "; Per-user registry of Parvolant 32. Bytes that cannot stand as they are\n"
           "; are written as %XX; \"@\" names a key's default value.\n\n" +
           out.text();
}

std::vector<FileRegistry::Key> parseRegistryFileText(std::string_view text) {
    const IniFile ini = IniFile::parse(text);
    std::vector<FileRegistry::Key> keys;
    for (const std::string& section : ini.sections()) {
        FileRegistry::Key key{normalizeKey(unescape(section)), {}};
        for (const std::string& name : ini.keys(section)) {
            key.values.emplace_back(nameFromFile(name), unescape(ini.value(section, name).value_or("")));
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

FileRegistry::FileRegistry(std::string path) : path_(std::move(path)) {
    const FileReadResult file = readWholeFile(path_);
    if (file.status == FileReadResult::Status::Read) keys_ = parseRegistryFileText(file.bytes);
}

std::unique_ptr<FileRegistry> FileRegistry::openDefault() {
    return std::make_unique<FileRegistry>(defaultRegistryPath());
}

const FileRegistry::Key* FileRegistry::findKey(const std::string& path) const {
    for (const Key& k : keys_) {
        if (equalNoCase(k.path, path)) return &k;
    }
    return nullptr;
}

bool FileRegistry::keyExists(const std::string& key) const {
    const std::string path = normalizeKey(key);
    for (const Key& k : keys_) {
        if (isAtOrBelow(k.path, path)) return true;
    }
    // The root exists even in an empty registry.
    return path.empty();
}

std::optional<std::string> FileRegistry::readValue(const std::string& key,
                                                   const std::string& name) const {
    const Key* k = findKey(normalizeKey(key));
    if (!k) return std::nullopt;
    for (const auto& [n, value] : k->values) {
        if (equalNoCase(n, name)) return value;
    }
    return std::nullopt;
}

bool FileRegistry::writeValue(const std::string& key, const std::string& name,
                              const std::string& value) {
    const std::string path = normalizeKey(key);
    std::vector<Key> next = keys_;
    Key* target = nullptr;
    for (Key& k : next) {
        if (equalNoCase(k.path, path)) target = &k;
    }
    if (!target) target = &next.emplace_back(Key{path, {}});
    bool replaced = false;
    for (auto& [n, v] : target->values) {
        if (equalNoCase(n, name)) {
            // The name keeps the spelling it was first written with; only the value changes.
            v = value;
            replaced = true;
        }
    }
    if (!replaced) target->values.emplace_back(name, value);
    return store(std::move(next));
}

bool FileRegistry::deleteKey(const std::string& key) {
    const std::string path = normalizeKey(key);
    std::vector<Key> next;
    for (const Key& k : keys_) {
        if (!isAtOrBelow(k.path, path)) next.push_back(k);
    }
    // Equal counts mean no key matched, so the file is not rewritten and deleting an absent key
    // succeeds.
    if (next.size() == keys_.size()) return true;  // nothing to remove
    return store(std::move(next));
}

std::vector<std::string> FileRegistry::subKeys(const std::string& key) const {
    const std::string path = normalizeKey(key);
    const std::size_t skip = path.empty() ? 0 : path.size() + 1;
    std::vector<std::string> names;
    for (const Key& k : keys_) {
        if (k.path.size() <= path.size() || !isAtOrBelow(k.path, path)) continue;
        // For the key "Software" skip is 9; in "Software\Parvolant 32\Mail" the next backslash is
        // at 21, so 12 characters, "Parvolant 32", are taken. Without a further backslash find
        // gives npos, and substr cuts the oversized count at the end of the path.
        std::string child = k.path.substr(skip, k.path.find('\\', skip) - skip);
        bool known = false;
        // Several keys may lie below the same child, which is listed once, in the spelling met
        // first.
        for (const std::string& n : names) known = known || equalNoCase(n, child);
        if (!known) names.push_back(std::move(child));
    }
    return names;
}

std::vector<std::string> FileRegistry::valueNames(const std::string& key) const {
    std::vector<std::string> names;
    if (const Key* k = findKey(normalizeKey(key))) {
        for (const auto& [name, value] : k->values) names.push_back(name);
    }
    return names;
}

bool FileRegistry::store(std::vector<Key> next) {
    std::error_code ignored;
    const std::filesystem::path directory = std::filesystem::path(path_).parent_path();
    // Only a directory made here is narrowed to its owner; the mode of an existing one is left
    // alone. A failure to create it shows up in the write below.
    if (!directory.empty() && !std::filesystem::exists(directory, ignored)) {
        std::filesystem::create_directories(directory, ignored);
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all, ignored);
    }
    const FileWriteResult written = writeFileAtomically(path_, registryFileText(next));
    if (!written.ok) {
        // A later success does not clear this, so callers must go by the return value.
        lastError_ = written.error;
        return false;
    }
    keys_ = std::move(next);
    return true;
}

}  // namespace prv
