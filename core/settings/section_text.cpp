#include "core/settings/section_text.h"

#include "core/settings/settings_file.h"

namespace prv {

bool isSafeValue(std::string_view v) {
    return v.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void putValue(std::string& out, std::string_view key, std::string_view value) {
    if (value.empty() || !isSafeValue(value)) return;
    out.append(key).append("=").append(value).append("\n");
}

std::string obscuredHex(std::string text) {
    obscure(text);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::string revealedHex(std::string_view hex) {
    std::string text;
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return {};
        text += static_cast<char>(high << 4 | low);
    }
    reveal(text);
    return text;
}

void readSectionText(std::string_view text, const std::function<void(std::string_view)>& section,
                     const std::function<void(std::string_view, std::string_view)>& value) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            section(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) value(line.substr(0, equals), line.substr(equals + 1));
    }
}

}  // namespace prv
