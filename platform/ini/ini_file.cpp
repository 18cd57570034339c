#include "platform/ini/ini_file.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace prv {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// One pair of matching quotes around a value is not part of it.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') ||
                          (v.front() == '\'' && v.back() == '\''))) {
        v = v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

IniFile IniFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return IniFile{};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(text);
}

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            std::string_view name = trim(line.substr(1, close == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : close - 1));
            // A repeated section continues the first one of that name.
            current = nullptr;
            for (Section& s : ini.sections_) {
                if (equalNoCase(s.name, name)) current = &s;
            }
            if (current == nullptr) {
                ini.sections_.push_back(Section{std::string(name), {}});
                current = &ini.sections_.back();
            }
            continue;
        }
        if (current == nullptr) continue;  // keys before any section are not reachable
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        std::string_view value = unquote(trim(line.substr(eq + 1)));
        bool known = false;
        for (const Entry& e : current->entries) {
            if (equalNoCase(e.key, key)) known = true;
        }
        if (!known) current->entries.push_back(Entry{std::string(key), std::string(value)});
    }
    return ini;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
    for (const Section& s : sections_) {
        if (equalNoCase(s.name, name)) return &s;
    }
    return nullptr;
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section) != nullptr; }

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (s == nullptr) return std::nullopt;
    for (const Entry& e : s->entries) {
        if (equalNoCase(e.key, key)) return e.value;
    }
    return std::nullopt;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue, std::size_t maxLength) const {
    std::optional<std::string> v = value(section, key);
    std::string result = v ? std::move(*v) : std::string(defaultValue);
    if (result.size() > maxLength) result.resize(maxLength);
    return result;
}

int IniFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    const std::optional<std::string> v = value(section, key);
    if (!v) return defaultValue;
    std::string_view s = *v;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 2147483648LL) n = 2147483648LL;  // saturate; the result is a 32-bit value
    }
    if (negative) n = -n;
    if (n > 2147483647LL) n = 2147483647LL;
    return static_cast<int>(n);
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    if (const Section* s = findSection(section)) {
        for (const Entry& e : s->entries) out.push_back(e.key);
    }
    return out;
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    for (const Section& s : sections_) out.push_back(s.name);
    return out;
}

void IniWriter::section(std::string_view name) {
    if (!text_.empty()) text_ += '\n';
    text_.append("[").append(name).append("]\n");
}

void IniWriter::entry(std::string_view key, std::string_view value) {
    text_.append(key).append("=").append(value).append("\n");
}

}  // namespace prv
