#pragma once
// What a server says it can do (RFC 9051 section 7.2.2), from a CAPABILITY
// response or a [CAPABILITY ...] code, in the names the session asks about.
#include <string_view>

namespace prv {

struct ImapCapabilities {
    bool known = false;
    bool imap4rev1 = false;
    bool imap4rev2 = false;
    bool startTls = false;
    bool loginDisabled = false;
    bool authPlain = false;     // AUTH=PLAIN (RFC 4616)
    bool saslIr = false;        // RFC 4959: the initial response on the AUTHENTICATE line
    bool uidPlus = false;       // RFC 4315: UID EXPUNGE
    bool objectId = false;      // RFC 8474: MAILBOXID
    bool listStatus = false;    // RFC 5819: LIST ... RETURN (STATUS (...))
    bool specialUse = false;    // RFC 6154
    bool idle = false;          // RFC 2177

    // Replaces what was known with the space-separated list.
    void read(std::string_view list);
};

}  // namespace prv
