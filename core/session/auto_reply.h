#pragma once
// Automatic replies to rejected mail (RFC 3834): to whom, whether at all,
// and the header lines that tie the reply to the message it answers.
// Addresses come only from the raw header fields' address parts (RFC 5322
// section 3.4), never from a display name or from decoded text.
#include <optional>
#include <string>
#include <string_view>

namespace prv {

struct ReplyQueue;

// The raw (undecoded) header fields of the message being answered.
struct RepliedMessage {
    std::optional<std::string> from;
    std::optional<std::string> replyTo;
    std::optional<std::string> returnPath;
    std::optional<std::string> messageId;
    std::optional<std::string> references;
    std::optional<std::string> autoSubmitted;
    std::optional<std::string> precedence;
    std::optional<std::string> listId;
    std::optional<std::string> listUnsubscribe;
};

// The addr-spec of the first mailbox of an address field: inside its angle
// brackets when it has them, else the bare address; comments and quoted
// display names are skipped. Nothing when it is not a sendable local@domain
// (the domain a host name or an address literal).
std::optional<std::string> addrSpecOf(std::string_view field);

// The address to answer (Reply-To, else From), or nothing when the message
// must not be answered: automatically submitted, from a null, MAILER-DAEMON
// or postmaster sender, bulk, list or junk precedence, or list mail.
std::optional<std::string> autoReplyRecipient(const RepliedMessage& message);

// "Auto-Submitted: auto-replied", and "In-Reply-To:" and "References:" when
// the message has a Message-ID; each line ending in CR LF.
std::string autoReplyHeaders(const RepliedMessage& message);

// Queues `text` as the automatic reply to the message, unless it must not be
// answered; true when queued.
bool queueAutoReply(ReplyQueue& queue, const RepliedMessage& message, std::string text);

}  // namespace prv
