/*
 * Parses one JSON object into a map of members, which string() and integer() then look up by name.
 * parse() drives a Reader that moves a single position forward over the text and peeks at the
 * first character of each value to choose between a string, a nested value and a scalar. A failure
 * in the Reader makes the whole parse return nothing, so a caller gets no half-filled object.
 * Names and values are copied out, so the object does not need the text afterwards.
 */
#include "core/signin/json_object.h"

#include <charconv>

#include "core/text/utf8.h"

namespace prv {
namespace {

// A cursor over the text, which must outlive it. A method that fails may leave pos_ in the middle
// of a token, so the caller has to give up rather than try another reading from there.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool atEnd() const { return pos_ >= text_.size(); }
    bool take(char c) {
        skipBlanks();
        if (atEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // The '\0' at the end starts no valid value, so callers need no end check of their own:
    // scalar() then finds an empty word and fails.
    char peek() {
        skipBlanks();
        return atEnd() ? '\0' : text_[pos_];
    }

    // string = quotation-mark *char quotation-mark
    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string out;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return out;
            // Raw control characters are not allowed in a JSON string. The cast keeps UTF-8 bytes
            // from 0x80 up out of this test where char is signed; they are copied unchanged.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return std::nullopt;
            const char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    auto code = hex4();
                    if (!code) return std::nullopt;
                    char32_t cp = *code;
                    // A surrogate pair is one character; a lone half is none.
                    if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        const auto low = hex4();
                        if (!low) return std::nullopt;
                        cp = (*low >= 0xDC00 && *low < 0xE000)
                                 ? 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00)
                                 : kReplacementCharacter;
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default: return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }

    // A number, true, false or null: the characters up to the next delimiter.
    std::optional<JsonMember> scalar() {
        skipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '}' && text_[pos_] != ']' &&
               text_[pos_] != ' ' && text_[pos_] != '\t' && text_[pos_] != '\r' && text_[pos_] != '\n') {
            ++pos_;
        }
        const std::string_view word = text_.substr(start, pos_ - start);
        if (word == "true" || word == "false") return JsonMember{JsonMember::Kind::Boolean, std::string(word)};
        if (word == "null") return JsonMember{JsonMember::Kind::Null, std::string(word)};
        if (isNumber(word)) return JsonMember{JsonMember::Kind::Number, std::string(word)};
        return std::nullopt;
    }

    // An object or array inside the object: brackets counted, strings read.
    bool skipNested() {
        // The stack of closing brackets still to come, held in a string in place of recursion. For
        // [{"a":1}] it grows to "]}" and shrinks to empty, which ends the loop. The next character
        // must be an opening bracket, or the loop would read one token and stop.
        std::string closers;
        do {
            const char c = peek();
            if (c == '{' || c == '[') {
                closers += c == '{' ? '}' : ']';
                ++pos_;
            } else if (c == '}' || c == ']') {
                if (closers.empty() || closers.back() != c) return false;
                closers.pop_back();
                ++pos_;
            } else if (c == '"') {
                // Read as a whole, so that brackets inside a string are not counted.
                if (!string()) return false;
            } else if (c == ',' || c == ':') {
                ++pos_;
            } else if (!scalar()) {
                return false;
            }
        } while (!closers.empty());
        return true;
    }

private:
    std::optional<char32_t> hex4() {
        if (pos_ + 4 > text_.size()) return std::nullopt;
        unsigned value = 0;
        // from_chars may stop early, so the end is compared too: "12G4" is refused. For an
        // unsigned value it takes no minus sign.
        const auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
        if (ec != std::errc() || end != text_.data() + pos_ + 4) return std::nullopt;
        pos_ += 4;
        return static_cast<char32_t>(value);
    }

    // number = [ minus ] int [ frac ] [ exp ]
    static bool isNumber(std::string_view w) {
        std::size_t i = 0;
        const auto digits = [&] {
            const std::size_t from = i;
            while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
            return i > from;
        };
        if (i < w.size() && w[i] == '-') ++i;
        // Digits are required here, after the point and after the exponent, so "-", "1." and "2e"
        // fail while "-12.5e+3" passes.
        if (!digits()) return false;
        if (i < w.size() && w[i] == '.') {
            ++i;
            if (!digits()) return false;
        }
        if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
            ++i;
            if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
            if (!digits()) return false;
        }
        return i == w.size();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The whole text must be an integer that fits: "3600" gives 3600, while "3600.0", "1e3", an empty
// text and an overflowing number give nothing.
std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<JsonObject> JsonObject::parse(std::string_view text) {
    Reader in(text);
    JsonObject object;
    if (!in.take('{')) return std::nullopt;
    // An empty object skips the loop. Inside it a name must follow each comma, so {"a":1,} is
    // refused.
    if (!in.take('}')) {
        do {
            auto name = in.string();
            if (!name || !in.take(':')) return std::nullopt;
            JsonMember member;
            const char c = in.peek();
            if (c == '"') {
                auto value = in.string();
                if (!value) return std::nullopt;
                member = {JsonMember::Kind::String, std::move(*value)};
            } else if (c == '{' || c == '[') {
                if (!in.skipNested()) return std::nullopt;
                // The text stays empty: has() finds the name, but string() and integer() give
                // nothing.
                member.kind = JsonMember::Kind::Nested;
            } else {
                auto value = in.scalar();
                if (!value) return std::nullopt;
                member = std::move(*value);
            }
            // With a repeated name the last member wins.
            object.members_[std::move(*name)] = std::move(member);
        } while (in.take(','));
        if (!in.take('}')) return std::nullopt;
    }
    in.skipBlanks();
    if (!in.atEnd()) return std::nullopt;
    return object;
}

std::optional<std::string> JsonObject::string(std::string_view name) const {
    const auto it = members_.find(name);
    if (it == members_.end() || it->second.kind != JsonMember::Kind::String) return std::nullopt;
    return it->second.text;
}

std::optional<long long> JsonObject::integer(std::string_view name) const {
    const auto it = members_.find(name);
    if (it == members_.end()) return std::nullopt;
    if (it->second.kind != JsonMember::Kind::Number && it->second.kind != JsonMember::Kind::String) {
        return std::nullopt;
    }
    return wholeNumber(it->second.text);
}

}  // namespace prv
