#pragma once
// What a web-mail service's page reader tells the shared transport: where
// the first connection goes, what to send on each connection, what each
// received line means, and what to do when a connection closes with nothing
// left to follow.
#include <optional>
#include <string>
#include <string_view>

#include "webmail/web/web_requests.h"

namespace prv {

class WebSession;

// Hotmail's message lines carry the message's number in their line code and
// its messages the user's delete marks; Yahoo's lines carry the mailbox's
// code alone.
enum class WebLineCodes { PerMessage, MailboxOnly };

class PageReader {
public:
    virtual ~PageReader() = default;
    // "HCO" or "YCO": the protocol log entry of each connection.
    virtual std::string_view connectTag() const = 0;
    virtual WebLineCodes lineCodes() const = 0;
    // The mailbox's session starts: sets what the state needs and returns the
    // host (may carry ":port") that a connection without a proxy goes to.
    virtual std::string begin(WebSession& web) = 0;
    // The request for a new connection; nothing for a step without one.
    virtual std::optional<WebRequest> request(WebSession& web) = 0;
    // One received line, with its CR but without its LF.
    virtual void handleLine(WebSession& web, std::string_view line) = 0;
    // The URL about to be followed; a reader may send it elsewhere.
    virtual std::string followTarget(WebSession&, std::string url) { return url; }
    // The connection closed and no URL is pending.
    virtual void closedWithNothingToFollow(WebSession& web) = 0;
};

}  // namespace prv
