#pragma once
// The web mailboxes of the check cycle: the shared transport with the page
// readers of both services, for CheckCycleDeps::webMailbox.
#include "core/ports/program_options.h"
#include "webmail/hotmail/hotmail_reader.h"
#include "webmail/web/web_session.h"
#include "webmail/yahoo/yahoo_reader.h"

namespace prv {

class WebMailboxes {
public:
    // The options must outlive this object.
    explicit WebMailboxes(const ProgramOptions& options)
        : session_(options, WebSession::Readers{&hotmail_, &yahoo_}) {}
    WebMailboxes(const WebMailboxes&) = delete;
    WebMailboxes& operator=(const WebMailboxes&) = delete;

    WebSession& session() { return session_; }

private:
    HotmailReader hotmail_;
    YahooReader yahoo_;
    WebSession session_;
};

}  // namespace prv
