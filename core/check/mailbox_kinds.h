#pragma once
// Which session checks each kind of mailbox: POP3 ("P", "A", "N"), the web
// services ("H", "Y") and Exchange ("M"). The check cycle holds one session
// interface for all of them.
#include <string_view>

#include "core/session/mailbox_session.h"
#include "core/settings/records.h"

namespace prv {

enum class MailboxProtocol { Pop3 = 0, Web = 1, Exchange = 2 };
inline constexpr int kMailboxProtocols = 3;

inline MailboxProtocol protocolOf(char kind) {
    if (kind == kind::Exchange) return MailboxProtocol::Exchange;
    if (kind == kind::Hotmail || kind == kind::Yahoo) return MailboxProtocol::Web;
    return MailboxProtocol::Pop3;
}

// The line of a mailbox of a kind this program has no session for.
inline std::string_view uncheckedKindText(char kind) {
    switch (kind) {
        case kind::Hotmail: return "Checking Hotmail mailboxes is not supported yet.";
        case kind::Yahoo: return "Checking Yahoo mailboxes is not supported yet.";
        default: return "Checking Exchange mailboxes is not supported yet.";
    }
}

}  // namespace prv
