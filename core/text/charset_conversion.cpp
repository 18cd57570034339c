/*
 * Turns bytes with a charset label into valid UTF-8 by one of three routes. Text labelled UTF-8 is
 * only repaired, a charset that iconv knows goes through IconvToUtf8 and is then repaired as well,
 * and the rest falls back to appendAsUtf8. IconvToUtf8 owns the iconv descriptor and collects
 * output in a fixed chunk, which has to be flushed whenever it fills up and once more at the end.
 */
#include "core/text/charset_conversion.h"

#include <cerrno>
#include <iconv.h>

#include "core/text/text_match.h"
#include "core/text/utf8.h"

namespace prv {

namespace {

// Longest charset name passed on to iconv; registered names are far shorter.
constexpr std::size_t kMaxCharsetName = 40;

// The name comes from a mail header, so only a plain token reaches iconv:
// no "/" (iconv would read "//IGNORE" and similar suffixes), no blanks.
bool isPlainCharsetName(std::string_view name) {
    // An empty name is refused as well, so unlabelled text ends up in the fallback of
    // charsetToUtf8.
    if (name.empty() || name.size() > kMaxCharsetName) return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '.' || c == ':' || c == '+';
        if (!ok) return false;
    }
    return true;
}

// Copies valid sequences and writes one U+FFFD for each byte that starts none. It moves on by a
// single byte then, so a valid character right after a bad byte is kept.
void appendRepairedUtf8(std::string& out, std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t n = utf8SequenceLength(bytes, pos);
        if (n == 0) {
            appendUtf8(out, kReplacementCharacter);
            ++pos;
        } else {
            out.append(bytes.substr(pos, n));
            pos += n;
        }
    }
}

class IconvToUtf8 {
public:
    explicit IconvToUtf8(const std::string& charset) : cd_(iconv_open("UTF-8", charset.c_str())) {}
    ~IconvToUtf8() {
        if (ok()) iconv_close(cd_);
    }
    // A copy would close cd_ twice, and its chunkPos_ would point into the other object's chunk_.
    IconvToUtf8(const IconvToUtf8&) = delete;
    IconvToUtf8& operator=(const IconvToUtf8&) = delete;

    // iconv_open signals failure with the value -1, not with a null pointer.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    void convert(std::string& out, std::string_view bytes) {
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        while (inLeft > 0) {
            // iconv advances both pointers and both counts itself, even when it stops with an
            // error, so the next round resumes where this one stopped.
            const std::size_t r = iconv(cd_, &in, &inLeft, &chunkPos_, &chunkLeft_);
            if (r != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                flushChunk(out);
            } else if (errno == EILSEQ) {
                flushChunk(out);
                appendUtf8(out, kReplacementCharacter);
                // iconv stops at the start of the bad sequence; without stepping over a byte the
                // loop would meet the same error again.
                ++in;
                --inLeft;
            } else {  // EINVAL: the text ends inside a character
                flushChunk(out);
                appendUtf8(out, kReplacementCharacter);
                break;
            }
        }
        // Return a stateful charset to its initial state.
        if (iconv(cd_, nullptr, nullptr, &chunkPos_, &chunkLeft_) == static_cast<std::size_t>(-1) &&
            errno == E2BIG) {
            // The closing output did not fit, so the chunk is emptied and the call made again.
            flushChunk(out);
            iconv(cd_, nullptr, nullptr, &chunkPos_, &chunkLeft_);
        }
        flushChunk(out);
    }

private:
    void flushChunk(std::string& out) {
        out.append(chunk_, static_cast<std::size_t>(chunkPos_ - chunk_));
        chunkPos_ = chunk_;
        chunkLeft_ = sizeof chunk_;
    }

    iconv_t cd_;
    char chunk_[1024];
    char* chunkPos_ = chunk_;
    std::size_t chunkLeft_ = sizeof chunk_;
};

}  // namespace

std::string charsetToUtf8(std::string_view bytes, std::string_view charset) {
    std::string out;
    // "utf-8*en" gives "utf-8"; without a star, find returns npos and substr keeps the whole name.
    const std::size_t star = charset.find('*');
    const std::string_view name = charset.substr(0, star);
    if (equalsNoCase(name, "UTF-8") || equalsNoCase(name, "UTF8")) {
        appendRepairedUtf8(out, bytes);
        return out;
    }
    if (isPlainCharsetName(name)) {
        IconvToUtf8 converter{std::string(name)};
        if (converter.ok()) {
            // Some of iconv's converters pass malformed input through.
            std::string converted;
            converter.convert(converted, bytes);
            appendRepairedUtf8(out, converted);
            return out;
        }
    }
    appendAsUtf8(out, bytes);
    return out;
}

}  // namespace prv
