#include "core/imap/imap_capabilities.h"

#include "core/imap/imap_cursor.h"

namespace prv {

void ImapCapabilities::read(std::string_view list) {
    *this = ImapCapabilities{};
    known = true;
    struct Name {
        std::string_view text;
        bool ImapCapabilities::*flag;
    };
    static constexpr Name kNames[] = {
        {"IMAP4rev1", &ImapCapabilities::imap4rev1},   {"IMAP4rev2", &ImapCapabilities::imap4rev2},
        {"STARTTLS", &ImapCapabilities::startTls},     {"LOGINDISABLED", &ImapCapabilities::loginDisabled},
        {"AUTH=PLAIN", &ImapCapabilities::authPlain},  {"SASL-IR", &ImapCapabilities::saslIr},
        {"UIDPLUS", &ImapCapabilities::uidPlus},       {"OBJECTID", &ImapCapabilities::objectId},
        {"LIST-STATUS", &ImapCapabilities::listStatus}, {"SPECIAL-USE", &ImapCapabilities::specialUse},
        {"IDLE", &ImapCapabilities::idle},
    };
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t end = list.find(' ', pos);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view word = list.substr(pos, end - pos);
        for (const Name& n : kNames) {
            if (sameAtom(word, n.text)) this->*(n.flag) = true;
        }
        pos = end + 1;
    }
}

}  // namespace prv
