#include "core/imap/imap_command.h"

namespace prv {

std::optional<std::string> imapQuoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0 || byte == '\r' || byte == '\n' || byte > 127) return std::nullopt;
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::vector<ImapUidSet> imapUidSets(const std::vector<std::uint32_t>& uids, std::size_t maxLength) {
    std::vector<ImapUidSet> sets;
    ImapUidSet current;
    std::size_t i = 0;
    while (i < uids.size()) {
        std::size_t j = i;
        while (j + 1 < uids.size() && uids[j + 1] == uids[j] + 1) ++j;
        std::string piece = std::to_string(uids[i]);
        if (j > i) piece += ":" + std::to_string(uids[j]);
        if (current.count > 0 && current.text.size() + 1 + piece.size() > maxLength) {
            sets.push_back(std::move(current));
            current = {{}, i, 0};
        }
        if (current.count > 0) current.text.push_back(',');
        current.text += piece;
        current.count += j - i + 1;
        i = j + 1;
    }
    if (current.count > 0) sets.push_back(std::move(current));
    return sets;
}

std::string imapTag(unsigned n) { return "a" + std::to_string(n); }

}  // namespace prv
