#pragma once
// What the web transport and the page readers know about the web mailbox
// being checked. One mailbox at a time: the state is reset when a mailbox's
// session starts.
#include <string>

#include "webmail/web/cookie_jar.h"

namespace prv {

// The page reader's step. Hotmail walks 0 -> 1 -> 3 -> 4; Yahoo uses 0
// before the first answer line and 3 afterwards.
enum class WebStep {
    Start = 0,
    LogIn = 1,
    Rows = 3,
    Finished = 4,
    Aborted = 5,  // a socket error or time-out ended the mailbox
};

enum class WebOutcome {
    NothingYet = 0,
    InboxPage = 1,      // the service answered with a usable inbox page
    ErrorReported = 2,  // the mailbox has ended with an error
};

struct WebSessionState {
    WebStep step = WebStep::Start;
    // The next request target: a full URL ("http://...") when captured, its
    // path once the host has been split off. Empty: nothing to follow.
    std::string pendingUrl;
    // The "Host: " header, the host of absolute request URLs and, without a
    // proxy, where the next connection goes; may carry ":port".
    std::string webHost;
    CookieJar cookies;           // of every answer, each sent back where it belongs
    std::string rowBuffer;       // Yahoo: a table row collected across lines
    std::string mailHostPrefix;  // Yahoo: "http://" and the mail host of the main frame
    bool inboxLinkTaken = false;  // Yahoo: the inbox link is followed once
    bool logInPosted = false;     // Hotmail: the log-in form goes once a check
    WebOutcome outcome = WebOutcome::NothingYet;
    int loginLineIndex = -1;  // the mailbox's "Logging in..." line, later its count
    int previousCount = 0;    // the mailbox's count as it stood when the session started
    int messageCount = 0;     // the count found for the mailbox
    int currentMessage = 1;   // number of the message being read, from 1
};

}  // namespace prv
