#pragma once
// An IMAP4rev1 client connection, as the Exchange session needs it. Every
// call answers with a value; nothing of the library beneath shows here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/date_time.h"
#include "core/exchange/imap_profiles.h"

namespace prv {

struct ImapServer {
    std::string host;
    int port = 993;
    ImapSecurity security = ImapSecurity::Tls;
    // PEM certificates trusted for TLS; empty for the system's trust store.
    std::string trustFile;
};

// Each piece of the conversation: "SND" for what was sent, "REC" for what
// came; a password is never passed on.
using ImapTrafficLog = std::function<void(std::string_view tag, std::string_view text)>;

struct ImapMailbox {
    std::string name;  // as the server spells it (modified UTF-7)
    char delimiter = 0;
    bool selectable = true;
};

struct ImapOpened {
    std::uint32_t exists = 0;
    std::string mailboxId;  // the server's MAILBOXID; empty when it gives none
};

struct ImapFlags {
    std::uint32_t uid = 0;
    bool seen = false;
    bool deleted = false;
};

struct ImapAddress {
    std::string name;     // the display name as the header has it, encoded words and all
    std::string address;  // mailbox@host
};

struct ImapSummary {
    std::uint32_t uid = 0;
    std::vector<ImapAddress> from, to, cc, bcc;
    std::string subject;  // raw, encoded words and all
    long size = 0;
    DateTime received = 0.0;  // local time
    // The first text/plain part: its section ("1", "1.2"; "TEXT" for a
    // message of one part), transfer encoding (lower case) and charset.
    std::string textSection;
    std::string textEncoding;
    std::string textCharset;
    // The raw header fields an automatic reply is decided from, as the
    // message has them (CR LF lines, folding kept), at most 64 KB.
    std::string replyHeader;
};

// A connection; ImapModule (imap_module.h) makes them.
class ImapClient {
public:
    virtual ~ImapClient() = default;

    // Connects, secures the connection and checks the server's certificate
    // against the host name. The reason when it fails.
    virtual std::optional<std::string> connect(const ImapServer& server) = 0;
    enum class LogIn { Done, Refused, Failed };
    virtual LogIn logIn(const std::string& user, const std::string& password) = 0;
    virtual bool hasCapability(std::string_view name) = 0;

    virtual std::optional<std::vector<ImapMailbox>> list() = 0;
    // EXAMINE, or SELECT when the mailbox is to be changed.
    virtual std::optional<ImapOpened> open(const std::string& mailbox, bool writable) = 0;
    // Flags of every message of the open mailbox, in UID order.
    virtual std::optional<std::vector<ImapFlags>> flags() = 0;
    virtual std::optional<std::vector<ImapSummary>> summaries(const std::vector<std::uint32_t>& uids) = 0;
    // Up to maxBytes of one body part, transfer encoding undone.
    virtual std::optional<std::string> bodyPart(std::uint32_t uid, const std::string& section,
                                                const std::string& encoding, std::size_t maxBytes) = 0;
    virtual bool markDeleted(std::uint32_t uid) = 0;
    virtual bool expungeUid(std::uint32_t uid) = 0;  // UIDPLUS
    virtual bool expungeAll() = 0;
    virtual void logOut() = 0;

    // From any thread: the call that waits now fails, and every later one.
    virtual void interrupt() = 0;
    // The last failure's words, for the log and the status lines.
    virtual const std::string& lastError() const = 0;
};

// A mailbox name as a person reads it: modified UTF-7 decoded to UTF-8. A
// name that is not well formed is shown as it is.
std::string imapMailboxDisplayName(std::string_view name);

}  // namespace prv
