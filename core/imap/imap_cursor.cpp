#include "core/imap/imap_cursor.h"

#include <cstdint>

namespace prv {
namespace {

bool endsAtom(char c) {
    switch (c) {
        case ' ': case '(': case ')': case '[': case ']': case '"': case '\r': case '\n': case '\0':
            return true;
        default:
            return false;
    }
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool sameAtom(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

bool parseImapNumber(std::string_view text, std::uint32_t& out) {
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (n > UINT32_MAX) return false;
    out = static_cast<std::uint32_t>(n);
    return true;
}

bool ImapToken::isAtom(std::string_view word) const { return kind == ImapTokenKind::Atom && sameAtom(text, word); }

ImapCursor::ImapCursor(const ImapRawResponse& response, std::size_t from)
    : response_(response), bytes_(response.bytes) {
    seek(from);
}

void ImapCursor::seek(std::size_t pos) {
    pos_ = pos < bytes_.size() ? pos : bytes_.size();
    literal_ = 0;
    while (literal_ < response_.literals.size() && response_.literals[literal_].data <= pos_) ++literal_;
}

const ImapLiteral* ImapCursor::literalAt(std::size_t pos) {
    while (literal_ < response_.literals.size() && response_.literals[literal_].marker < pos) ++literal_;
    if (literal_ < response_.literals.size() && response_.literals[literal_].marker == pos) {
        return &response_.literals[literal_];
    }
    return nullptr;
}

ImapToken ImapCursor::fail() {
    failed_ = true;
    pos_ = bytes_.size();
    return {ImapTokenKind::Error, {}, pos_, pos_};
}

ImapToken ImapCursor::next() {
    if (failed_) return {ImapTokenKind::Error, {}, pos_, pos_};
    while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
    const std::size_t begin = pos_;
    if (pos_ >= bytes_.size()) return {ImapTokenKind::End, {}, begin, begin};
    if (const ImapLiteral* literal = literalAt(pos_)) {
        pos_ = literal->data + literal->size;
        ++literal_;
        return {ImapTokenKind::String, bytes_.substr(literal->data, literal->size), begin, pos_};
    }
    const char c = bytes_[pos_];
    switch (c) {
        case '(':
        case '[':
            if (++depth_ > kMaxImapDepth) return fail();
            ++pos_;
            return {c == '(' ? ImapTokenKind::Open : ImapTokenKind::BracketOpen, bytes_.substr(begin, 1), begin, pos_};
        case ')':
        case ']':
            if (--depth_ < 0) return fail();
            ++pos_;
            return {c == ')' ? ImapTokenKind::Close : ImapTokenKind::BracketClose, bytes_.substr(begin, 1), begin,
                    pos_};
        case '"': {
            // quoted = DQUOTE *QUOTED-CHAR DQUOTE, with "\" before "\" and DQUOTE
            std::size_t i = pos_ + 1;
            bool escaped = false;
            while (i < bytes_.size() && bytes_[i] != '"') {
                if (bytes_[i] == '\r' || bytes_[i] == '\n') return fail();
                if (bytes_[i] == '\\') {
                    escaped = true;
                    ++i;
                    if (i >= bytes_.size()) break;
                }
                ++i;
            }
            if (i >= bytes_.size()) return fail();
            std::string_view inner = bytes_.substr(pos_ + 1, i - pos_ - 1);
            pos_ = i + 1;
            if (escaped) {
                std::string plain;
                plain.reserve(inner.size());
                for (std::size_t k = 0; k < inner.size(); ++k) {
                    if (inner[k] == '\\' && k + 1 < inner.size()) ++k;
                    plain.push_back(inner[k]);
                }
                inner = unescaped_.emplace_back(std::move(plain));
            }
            return {ImapTokenKind::String, inner, begin, pos_};
        }
        case '\r':
        case '\n':
        case '\0':
            // Only a literal's bytes may hold these.
            return fail();
        default: {
            std::size_t i = pos_;
            while (i < bytes_.size() && !endsAtom(bytes_[i]) && !literalAt(i)) ++i;
            pos_ = i;
            return {ImapTokenKind::Atom, bytes_.substr(begin, i - begin), begin, pos_};
        }
    }
}

ImapToken ImapCursor::peek() {
    const std::size_t pos = pos_;
    const std::size_t literal = literal_;
    const int depth = depth_;
    ImapToken t = next();
    if (!failed_) {
        pos_ = pos;
        literal_ = literal;
        depth_ = depth;
    }
    return t;
}

bool ImapCursor::skipValue(const ImapToken& first) {
    if (first.kind != ImapTokenKind::Open && first.kind != ImapTokenKind::BracketOpen) {
        return first.kind != ImapTokenKind::End && first.kind != ImapTokenKind::Error &&
               first.kind != ImapTokenKind::Close && first.kind != ImapTokenKind::BracketClose;
    }
    const int outer = depth_ - 1;
    while (depth_ > outer) {
        const ImapToken t = next();
        if (t.kind == ImapTokenKind::End || t.kind == ImapTokenKind::Error) return false;
    }
    return true;
}

std::string_view ImapCursor::restOfLine() {
    std::size_t end = bytes_.size();
    if (literal_ < response_.literals.size()) end = response_.literals[literal_].marker;
    const std::string_view rest = bytes_.substr(pos_, end - pos_);
    pos_ = end;
    return rest;
}

}  // namespace prv
