/*
 * A recursive-descent parser walks the text once with a single offset, and the JsonValue it builds
 * is then read through typed accessors. document() starts in value(), which picks a branch from
 * the first character and calls itself for array elements and object members. A fault ends in
 * fail(), which throws, so a half-built value does not reach the caller. Arrays and objects are
 * held by shared_ptr, so copying a JsonValue shares its children. The accessors throw when another
 * type is stored, except has(), which answers false.
 */
#include "tests/support/servers/json_value.h"

#include <cstdlib>
#include <stdexcept>

namespace prv::test {

// Holds a view of the text, not a copy, so the text must outlive the parser. pos_ is the offset of
// the next unread character and stays within the text's size.
class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    // Takes exactly one value. Blanks may follow it, but in "1 2" the second number, at offset 2,
    // is a fault.
    JsonValue document() {
        JsonValue v = value();
        skipBlanks();
        if (pos_ != text_.size()) fail("text after the value");
        return v;
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error("JSON: " + std::string(what) + " at offset " +
                                 std::to_string(pos_) + " in: " + std::string(text_));
    }

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\n'))
            ++pos_;
    }

    // Blanks are skipped even when c does not follow, so this is for use between tokens, not
    // inside a string.
    bool take(char c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!take(c)) fail("unexpected character");
    }

    // Does not look at what follows the word: in "truex" the x is left over, and the caller fails
    // on it.
    bool takeWord(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    JsonValue value() {
        skipBlanks();
        if (pos_ >= text_.size()) fail("value missing");
        JsonValue v;
        char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            auto object = std::make_shared<JsonValue::Object>();
            // The empty object is settled first because the loop wants a member on each round. A
            // comma before the closing brace therefore fails in string().
            if (!take('}')) {
                do {
                    // string() does not skip blanks itself. When a name comes twice, the later
                    // value replaces the earlier one.
                    skipBlanks();
                    std::string name = string();
                    expect(':');
                    (*object)[name] = value();
                } while (take(','));
                expect('}');
            }
            v.value_ = object;
        } else if (c == '[') {
            ++pos_;
            auto array = std::make_shared<JsonValue::Array>();
            if (!take(']')) {
                do array->push_back(value());
                while (take(','));
                expect(']');
            }
            v.value_ = array;
        } else if (c == '"') {
            v.value_ = string();
        } else if (takeWord("true")) {
            v.value_ = true;
        } else if (takeWord("false")) {
            v.value_ = false;
        } else if (takeWord("null")) {
        } else {
            // A stray character ends up here too: for "[1,]" the bracket yields no digits and
            // number() fails.
            v.value_ = number();
        }
        // After null nothing has been assigned, so v still holds the monostate that isNull() looks
        // for.
        return v;
    }

    // Gathers the characters a number may contain and lets strtod judge them: for "1-2" it stops
    // at the minus sign, before the terminator, and the number is refused. The copy supplies the
    // terminating NUL that a string_view does not promise.
    double number() {
        std::string digits;
        while (pos_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[pos_]) !=
                                          std::string_view::npos)
            digits += text_[pos_++];
        char* end = nullptr;
        double d = std::strtod(digits.c_str(), &end);
        if (digits.empty() || *end != '\0') fail("bad number");
        return d;
    }

    unsigned hex4() {
        if (pos_ + 4 > text_.size()) fail("short \\u escape");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            // Moves the earlier digits up by four bits: 20AC grows as 0x2, 0x20, 0x20A, 0x20AC.
            code <<= 4;
            if (c >= '0' && c <= '9') code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= unsigned(c - 'A' + 10);
            else fail("bad \\u escape");
        }
        return code;
    }

    // The lead byte tells the length and each further byte carries six bits: 0x20AC takes the
    // three-byte branch and becomes E2 82 AC.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // Starts at the opening quote and leaves pos_ just after the closing one. Bytes outside
    // escapes are copied as they are, so UTF-8 in the text passes through unchanged.
    std::string string() {
        if (pos_ >= text_.size() || text_[pos_] != '"') fail("string expected");
        ++pos_;
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) fail("unterminated string");
            char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) fail("unterminated escape");
            char e = text_[pos_++];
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
                    unsigned code = hex4();
                    if (code >= 0xDC80 && code <= 0xDCFF) {
                        out += char(code - 0xDC00);  // an undecodable byte
                    } else if (code >= 0xD800 && code <= 0xDBFF &&
                               text_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        unsigned low = hex4();
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        appendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                    } else {
                        appendUtf8(out, code);
                    }
                    break;
                }
                default: fail("bad escape");
            }
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
};

JsonValue JsonValue::parse(std::string_view text) { return JsonParser(text).document(); }

double JsonValue::number() const {
    if (auto* d = std::get_if<double>(&value_)) return *d;
    throw std::runtime_error("JSON: number expected");
}

const std::string& JsonValue::string() const {
    if (auto* s = std::get_if<std::string>(&value_)) return *s;
    throw std::runtime_error("JSON: string expected");
}

const JsonValue::Array& JsonValue::array() const {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&value_)) return **a;
    throw std::runtime_error("JSON: array expected");
}

bool JsonValue::has(std::string_view name) const {
    auto* o = std::get_if<std::shared_ptr<Object>>(&value_);
    return o && (*o)->find(name) != (*o)->end();
}

// Never adds a member, unlike the map's own operator. The reference points into the shared object,
// so it is valid while some JsonValue still holds that object.
const JsonValue& JsonValue::operator[](std::string_view name) const {
    auto* o = std::get_if<std::shared_ptr<Object>>(&value_);
    if (!o) throw std::runtime_error("JSON: object expected");
    auto it = (*o)->find(name);
    if (it == (*o)->end()) throw std::runtime_error("JSON: member missing: " + std::string(name));
    return it->second;
}

}  // namespace prv::test
