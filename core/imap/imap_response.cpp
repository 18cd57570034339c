#include "core/imap/imap_response.h"

namespace prv {
namespace {

ImapStatus statusOf(std::string_view keyword) {
    if (sameAtom(keyword, "OK")) return ImapStatus::Ok;
    if (sameAtom(keyword, "NO")) return ImapStatus::No;
    if (sameAtom(keyword, "BAD")) return ImapStatus::Bad;
    if (sameAtom(keyword, "PREAUTH")) return ImapStatus::Preauth;
    if (sameAtom(keyword, "BYE")) return ImapStatus::Bye;
    return ImapStatus::None;
}

// resp-text = ["[" resp-text-code "]" SP] text. A server that puts several
// codes in a row has each of them read.
void readStatusText(std::string_view line, ImapResponse& out) {
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos >= line.size() || line[pos] != '[') break;
        const std::size_t close = line.find(']', pos + 1);
        if (close == std::string_view::npos) break;
        const std::string_view inside = line.substr(pos + 1, close - pos - 1);
        const std::size_t blank = inside.find(' ');
        ImapCode code{inside.substr(0, blank), {}};
        if (blank != std::string_view::npos) code.arguments = inside.substr(blank + 1);
        if (code.name.empty()) break;
        out.codes.push_back(code);
        pos = close + 1;
    }
    out.text = line.substr(pos);
}

}  // namespace

bool ImapResponse::hasCode(std::string_view name) const { return code(name) != nullptr; }

const ImapCode* ImapResponse::code(std::string_view name) const {
    for (const ImapCode& c : codes) {
        if (sameAtom(c.name, name)) return &c;
    }
    return nullptr;
}

bool parseImapResponse(const ImapRawResponse& raw, ImapResponse& out) {
    out = ImapResponse{};
    const std::string_view bytes = raw.bytes;
    if (bytes.empty()) return false;
    if (bytes[0] == '+') {
        out.kind = ImapResponseKind::Continuation;
        out.data = bytes.size() > 1 && bytes[1] == ' ' ? 2 : 1;
        out.text = bytes.substr(out.data);
        return true;
    }
    ImapCursor cursor(raw);
    const ImapToken first = cursor.next();
    if (!first.is(ImapTokenKind::Atom)) return false;
    if (first.text == "*") {
        out.kind = ImapResponseKind::Untagged;
    } else {
        out.kind = ImapResponseKind::Tagged;
        out.tag = first.text;
    }
    ImapToken word = cursor.next();
    if (out.kind == ImapResponseKind::Untagged && word.is(ImapTokenKind::Atom) &&
        parseImapNumber(word.text, out.number)) {
        out.numbered = true;
        word = cursor.next();
    }
    if (!word.is(ImapTokenKind::Atom)) return false;
    out.keyword = word.text;
    out.status = out.numbered ? ImapStatus::None : statusOf(word.text);
    out.data = cursor.position();
    if (out.kind == ImapResponseKind::Tagged && out.status == ImapStatus::None) return false;
    if (out.status != ImapStatus::None) readStatusText(cursor.restOfLine(), out);
    return true;
}

}  // namespace prv
