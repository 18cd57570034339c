#pragma once
// INI files read the way the Windows private-profile functions read them:
// sections and keys compared without regard to case, the first of duplicate
// sections or keys wins, blanks around names and values dropped, one pair of
// surrounding quotes removed from a value, comment lines starting with ";".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prv {

class IniFile {
public:
    // Reads the file; a missing or unreadable file reads as empty.
    static IniFile load(const std::string& path);
    static IniFile parse(std::string_view text);

    bool hasSection(std::string_view section) const;
    // The value of the key, or nullopt when the section or key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // As GetPrivateProfileString: the value (or the default) cut to maxLength
    // characters (a buffer of maxLength + 1 with its terminator).
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, std::size_t maxLength = 65535) const;
    // As GetPrivateProfileInt: the default when the key is absent; otherwise
    // the optional sign and the leading decimal digits of the value, 0 when
    // there are none ("12x" -> 12, "abc" -> 0).
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // Keys of a section in file order (as a call without a key name lists them).
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::string> sections() const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* findSection(std::string_view name) const;
    std::vector<Section> sections_;
};

// Writes a whole INI text (for files the program itself produces).
class IniWriter {
public:
    void section(std::string_view name);
    void entry(std::string_view key, std::string_view value);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace prv
