#include "config/mail_clients/prefs_file.h"

#include "core/settings/file_io.h"

namespace prv {
namespace {

class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    void skipBlanks() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t' || rest_.front() == '\r')) {
            rest_.remove_prefix(1);
        }
    }
    bool take(std::string_view word) {
        skipBlanks();
        if (rest_.substr(0, word.size()) != word) return false;
        rest_.remove_prefix(word.size());
        return true;
    }
    bool atEnd() {
        skipBlanks();
        return rest_.empty() || rest_.substr(0, 2) == "//";
    }
    std::optional<std::string> quoted() {
        skipBlanks();
        if (rest_.empty() || (rest_.front() != '"' && rest_.front() != '\'')) return std::nullopt;
        const char quote = rest_.front();
        rest_.remove_prefix(1);
        std::string out;
        while (!rest_.empty()) {
            const char c = rest_.front();
            rest_.remove_prefix(1);
            if (c == quote) return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (rest_.empty()) return std::nullopt;
            const char e = rest_.front();
            rest_.remove_prefix(1);
            switch (e) {
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'x': {
                    const auto v = hex(2);
                    if (!v) return std::nullopt;
                    appendUtf8(out, *v);
                    break;
                }
                case 'u': {
                    auto v = hex(4);
                    if (!v) return std::nullopt;
                    // A surrogate pair stands for one character.
                    if (*v >= 0xD800 && *v < 0xDC00 && rest_.substr(0, 2) == "\\u") {
                        rest_.remove_prefix(2);
                        const auto low = hex(4);
                        if (!low || *low < 0xDC00 || *low >= 0xE000) return std::nullopt;
                        *v = 0x10000 + ((*v - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    appendUtf8(out, *v);
                    break;
                }
                default: out += e; break;  // \" \' \\ and the like
            }
        }
        return std::nullopt;  // unterminated
    }
    std::optional<std::string> number() {
        skipBlanks();
        std::size_t n = 0;
        if (n < rest_.size() && (rest_[n] == '-' || rest_[n] == '+')) ++n;
        const std::size_t digits = n;
        while (n < rest_.size() && rest_[n] >= '0' && rest_[n] <= '9') ++n;
        if (n == digits) return std::nullopt;
        std::string out(rest_.substr(rest_[0] == '+' ? 1 : 0, rest_[0] == '+' ? n - 1 : n));
        rest_.remove_prefix(n);
        return out;
    }

private:
    std::optional<unsigned> hex(int count) {
        if (rest_.size() < static_cast<std::size_t>(count)) return std::nullopt;
        unsigned v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = rest_[i];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
        }
        rest_.remove_prefix(count);
        return v;
    }
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    std::string_view rest_;
};

std::optional<std::pair<std::string, std::string>> parseLine(std::string_view line) {
    LineReader in(line);
    if (!in.take("user_pref") || !in.take("(")) return std::nullopt;
    auto name = in.quoted();
    if (!name || !in.take(",")) return std::nullopt;
    std::optional<std::string> value = in.quoted();
    if (!value) value = in.number();
    if (!value && in.take("true")) value = "true";
    if (!value && in.take("false")) value = "false";
    if (!value || !in.take(")") || !in.take(";") || !in.atEnd()) return std::nullopt;
    return std::make_pair(std::move(*name), std::move(*value));
}

}  // namespace

PrefsFile PrefsFile::parse(std::string_view text) {
    PrefsFile prefs;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (auto pref = parseLine(line)) prefs.prefs_[pref->first] = std::move(pref->second);
    }
    return prefs;
}

PrefsFile PrefsFile::load(const std::string& path) {
    const FileReadResult file = readWholeFile(path);
    if (file.status != FileReadResult::Status::Read) return {};
    return parse(file.bytes);
}

std::optional<std::string> PrefsFile::value(const std::string& name) const {
    const auto it = prefs_.find(name);
    if (it == prefs_.end()) return std::nullopt;
    return it->second;
}

}  // namespace prv
