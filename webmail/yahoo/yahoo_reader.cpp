#include "webmail/yahoo/yahoo_reader.h"

#include <climits>

#include "core/text/text_match.h"
#include "webmail/web/html_cells.h"
#include "webmail/web/web_session.h"
#include "webmail/web/web_text.h"

namespace prv {
namespace {

constexpr std::string_view kLogInPath = "/config/login";
constexpr std::string_view kMainFrame = "<frame name=\"wmailMain\" src=\"http://";
constexpr std::string_view kRowStart = "<tr valign=middle ";
constexpr std::string_view kInboxStates[] = {"you have 0 Unread Messages", "Folder Inbox is Empty",
                                             "Inbox for: "};

std::string logInBody(const WebSession& web, const MailboxRecord& box) {
    return ".tries=1&.src=ym&.last=&promo=&lg=us&.intl=&.bypass=&.chkP=Y&.done="
           "http%253a%2F%2F" +
           web.options().yahooEditHost + "%2Fconfig%2Fmail%253f.intl%3D" +
           "&login=" + formEncoded(box.sUser.view()) + "&passwd=" + formEncoded(box.sPass.view());
}

}  // namespace

std::string YahooReader::begin(WebSession& web) {
    web.state().webHost = web.options().yahooLoginHost;
    return web.options().yahooLoginHost;
}

// C: POST /config/login HTTP/1.1          (the log-in form, no cookie)
// C: POST <target> HTTP/1.1               (every page after it, with the cookies)
std::optional<WebRequest> YahooReader::request(WebSession& web) {
    WebSessionState& st = web.state();
    const bool proxy = web.viaProxy();
    if (!st.pendingUrl.empty()) {
        std::string url = trimBlanks(st.pendingUrl);
        const std::size_t query = url.find('?');
        const std::string body = query == std::string::npos ? std::string() : url.substr(query + 1);
        std::string target = url.substr(0, query);
        const std::string cookies = st.cookies.headerFor(st.webHost, target);
        if (proxy && target.find("http://") == std::string::npos) target = "http://" + st.webHost + target;
        return formPost(target, st.webHost, cookies, body, false);
    }
    if (st.step == WebStep::Start) {
        return formPost(postTarget(st.webHost, kLogInPath, proxy), st.webHost, std::nullopt,
                        logInBody(web, web.record()));
    }
    return std::nullopt;
}

void YahooReader::handleLine(WebSession& web, std::string_view line) {
    WebSessionState& st = web.state();
    if (beginsNoCase(line, "HTTP/1.1 49")) {
        st.outcome = WebOutcome::NothingYet;
        web.endQuietly();
        return;
    }
    if (beginsNoCase(line, "HTTP/1.0 4")) {
        web.reportError(line);
        return;
    }
    if (containsNoCase(line, "<p><big>Invalid Password</big><p>") ||
        containsNoCase(line, "<p><big>Invalid Yahoo ID</big><p>")) {
        web.reportError("Wrong profile name or password");
        return;
    }
    if (beginsNoCase(line, "HTTP/1.1 4")) {
        web.reportError(line);
        return;
    }
    web.captureRedirect(line);
    if (web.ended()) return;
    if (st.step == WebStep::Start) {
        st.step = WebStep::Rows;  // the first line of the first answer
        return;
    }
    if (st.step == WebStep::Rows) readPageLine(web, line);
}

void YahooReader::readPageLine(WebSession& web, std::string_view line) {
    readMainFrame(web, line);
    readInboxState(web, line);
    readInboxLink(web, line);
    readRowLine(web, line);
}

// <frame name="wmailMain" src="http://mail.example.com/ym/Welcome?.rand=1">
void YahooReader::readMainFrame(WebSession& web, std::string_view line) {
    const std::size_t frame = findNoCaseFrom(line, kMainFrame);
    if (frame == std::string_view::npos) return;
    const std::size_t start = frame + kMainFrame.size() - 7;  // at "http://"
    const std::size_t end = line.find('"', start);
    const std::string_view url = line.substr(start, end == std::string_view::npos ? end : end - start);
    WebSessionState& st = web.state();
    if (!web.setPendingUrl(url)) return;
    st.mailHostPrefix.clear();
    const std::size_t com = findNoCaseFrom(url, ".com/");
    if (com != std::string_view::npos) st.mailHostPrefix = std::string(url.substr(0, com + 4));
}

void YahooReader::readInboxState(WebSession& web, std::string_view line) {
    for (std::string_view text : kInboxStates) {
        if (!containsNoCase(line, text)) continue;
        web.state().messageCount = 0;
        web.record().iMsgCount = 0;
        web.env().tally.serverAnswered = true;
        web.state().outcome = WebOutcome::InboxPage;
    }
}

// <a href="/ym/ShowFolder?box=Inbox">Inbox</a>
void YahooReader::readInboxLink(WebSession& web, std::string_view line) {
    WebSessionState& st = web.state();
    bool found = containsNoCase(line, ">Inbox<");
    if (!found && st.pendingUrl.empty()) {
        found = containsNoCase(line, ">Check&nbsp;Mail<") || containsNoCase(line, ">Check Mail<");
    }
    if (!found || st.inboxLinkTaken) return;
    const std::size_t href = findNoCaseFrom(line, "<a href=\"");
    if (href == std::string_view::npos) return;
    st.inboxLinkTaken = true;
    const std::size_t start = href + 9;
    const std::size_t end = line.find('"', start);
    std::string link(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (link.find("http://") == std::string::npos) {
        if (!st.mailHostPrefix.empty()) {
            link = st.mailHostPrefix + link;
        } else if (!st.webHost.empty()) {
            link = "http://" + st.webHost + link;
        } else {
            link = "http://" + web.options().yahooDefaultMailHost + link;
        }
    }
    web.setPendingUrl(link);
}

// A row runs from "<tr valign=middle " to a line beginning "</tr>".
void YahooReader::readRowLine(WebSession& web, std::string_view line) {
    WebSessionState& st = web.state();
    if (beginsNoCase(line, kRowStart)) {
        st.rowBuffer.assign(line);
        return;
    }
    if (st.rowBuffer.empty()) return;
    st.rowBuffer.append(line);
    if (!beginsNoCase(line, "</tr>")) return;
    // Used once: a later "</tr>" must not count the same row again.
    const std::string row = std::move(st.rowBuffer);
    st.rowBuffer.clear();
    readRow(web, row);
}

// <td><input type=checkbox name="mid" value="m1"></td><td>Ann</td><td>12/30/99</td>
// <td>m1</td><td><b><a href="/ym/ShowLetter?MsgId=m1">Subject</a></b></td>
void YahooReader::readRow(WebSession& web, const std::string& row) {
    WebSessionState& st = web.state();
    const std::vector<std::string> cells = splitTableCells(row);
    if (cells.size() != 5 || !st.inboxLinkTaken) return;
    web.env().tally.serverAnswered = true;
    st.outcome = WebOutcome::InboxPage;
    if (!beginsNoCase(cells[0], "<input type=checkbox name=\"message\" value=") &&
        !beginsNoCase(cells[0], "<input type=checkbox name=\"mid\" value=")) {
        return;
    }
    if (!containsNoCase(cells[4], "<b>")) return;  // read already

    if (st.messageCount < INT_MAX) ++st.messageCount;
    web.record().iMsgCount = st.messageCount;
    if (!web.env().model.settings.bGetHeaders) {
        web.addStoreEntry(cells[3]);
        return;
    }
    WebMessage m;
    m.identifier = cells[3];
    m.from = cells[1];
    m.to = web.record().sUser.str() + "@" + web.options().yahooMailDomain;
    const std::size_t open = cells[4].find("\">");
    if (open != std::string::npos) {
        const std::size_t close = cells[4].find("</", open + 2);
        if (close != std::string::npos) m.subject = cells[4].substr(open + 2, close - open - 2);
    }
    m.date = cells[2];
    web.recordMessage(m);
    ++st.currentMessage;
}

// A redirect to the portal's home page goes to the mail start page instead.
std::string YahooReader::followTarget(WebSession& web, std::string url) {
    if (beginsNoCase(url, "http://" + web.options().yahooPortalHost)) {
        return "http://" + web.options().yahooMailStartHost + "/";
    }
    return url;
}

void YahooReader::closedWithNothingToFollow(WebSession& web) {
    switch (web.state().outcome) {
        case WebOutcome::InboxPage:
            web.finishWithCount(web.state().messageCount);
            web.postBlankLines();
            web.endMailbox();
            break;
        case WebOutcome::ErrorReported:
            break;
        case WebOutcome::NothingYet:
            web.reportError(std::nullopt);
            break;
    }
}

}  // namespace prv
