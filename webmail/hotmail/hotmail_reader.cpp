#include "webmail/hotmail/hotmail_reader.h"

#include <charconv>
#include <climits>

#include "webmail/web/html_cells.h"
#include "webmail/web/web_session.h"
#include "webmail/web/web_text.h"

namespace prv {
namespace {

constexpr std::string_view kFormAction = "action=\"http://";
constexpr std::string_view kLogInPath = "/cgi-bin/start";
constexpr std::string_view kSummaryWord = "messages,";

// The leading decimal digits, saturated; nothing without a digit.
std::optional<int> leadingNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return INT_MAX;
    if (ec != std::errc() || value < 0) return std::nullopt;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

// <font color="#000080">12 messages, 3 new</font>     -> 3
std::optional<int> hotmailNewMessageCount(std::string_view line) {
    const std::size_t b = findNoCaseFrom(line, kSummaryWord);
    if (b == std::string_view::npos || b < 5) return std::nullopt;
    // The quote and ">" that open the summary text: the last before it, so
    // that a total of four or more digits is read too; else the first from
    // five characters before it.
    std::size_t quote = line.substr(0, b).rfind("\">");
    if (quote == std::string_view::npos) quote = line.find("\">", b - 5);
    if (quote == std::string_view::npos) return std::nullopt;
    std::string_view text = line.substr(quote + 2);
    const std::size_t word = findNoCaseFrom(text, kSummaryWord);
    if (word == std::string_view::npos) return std::nullopt;
    text = text.substr(std::min(text.size(), word + kSummaryWord.size() + 1));
    const std::size_t newWord = findNoCaseFrom(text, "new");
    if (newWord != std::string_view::npos) text = text.substr(0, newWord > 0 ? newWord - 1 : 0);
    return leadingNumber(text);
}

std::string HotmailReader::begin(WebSession& web) {
    // Through a proxy the log-in host comes from the first page.
    if (!web.viaProxy()) web.state().webHost = web.options().hotmailHost;
    return web.options().hotmailHost;
}

void HotmailReader::keepLogInHostOfService(WebSession& web) {
    if (!containsNoCase(web.state().webHost, ".com")) web.state().webHost = web.options().hotmailHost;
}

// C: GET / HTTP/1.1                       (the home page)
// C: POST /cgi-bin/start HTTP/1.1         (the log-in form)
// C: GET <Location> HTTP/1.1              (each redirect)
std::optional<WebRequest> HotmailReader::request(WebSession& web) {
    WebSessionState& st = web.state();
    const bool proxy = web.viaProxy();
    if (!st.pendingUrl.empty()) return getRequest(st.webHost, st.pendingUrl, proxy);
    if (st.step == WebStep::Start) return getRequest(web.options().hotmailHost, "/", proxy);
    if (st.step == WebStep::LogIn) {
        keepLogInHostOfService(web);
        st.logInPosted = true;
        const MailboxRecord& box = web.record();
        const std::string body = "login=" + formEncoded(box.sUser.view()) +
                                 "&passwd=" + formEncoded(box.sPass.view()) +
                                 "&enter=Enter&frames=no&curmbox=ACTIVE&js=no";
        return formPost(postTarget(st.webHost, kLogInPath, proxy), st.webHost, std::nullopt, body);
    }
    return std::nullopt;
}

void HotmailReader::handleLine(WebSession& web, std::string_view line) {
    if (beginsNoCase(line, "HTTP/1.1 49")) {
        web.endQuietly();
        return;
    }
    if (beginsNoCase(line, "HTTP/1.1 4")) {
        web.reportError(line);
        return;
    }
    if (containsNoCase(line, "Login Failed")) {
        web.reportError("Wrong profile name or password");
        return;
    }
    if (containsNoCase(line, "We're Sorry, We Cannot")) {
        web.reportError("Your proxy doesn't support cookies");
        return;
    }
    web.captureRedirect(line);
    if (web.ended()) return;
    switch (web.state().step) {
        case WebStep::Start: readHomePage(web, line); break;
        case WebStep::LogIn: readFolderSummary(web, line); break;
        case WebStep::Rows: readMessageRow(web, line); break;
        default: break;
    }
}

// <form method=post action="http://login.example.com/cgi-bin/start">
void HotmailReader::readHomePage(WebSession& web, std::string_view line) {
    const std::size_t action = findNoCaseFrom(line, kFormAction);
    if (action == std::string_view::npos) return;
    const std::string_view rest = line.substr(action + kFormAction.size());
    const std::size_t cgi = findNoCaseFrom(rest, "/cgi");
    if (cgi == std::string_view::npos) return;
    const std::string_view host = rest.substr(0, cgi);
    if (!isHostText(host)) return;  // it would go into the request
    web.state().webHost = std::string(host);
    web.state().step = WebStep::LogIn;
}

void HotmailReader::readFolderSummary(WebSession& web, std::string_view line) {
    const std::optional<int> count = hotmailNewMessageCount(line);
    if (!count) return;
    WebSessionState& st = web.state();
    web.finishWithCount(*count);
    if (web.env().model.settings.bGetHeaders && *count > 0) {
        web.headersFetched();
        st.step = WebStep::Rows;
        return;
    }
    web.postBlankLines();
    st.step = WebStep::Finished;
}

// <tr><td><img src="newmail.gif"></td><td>...</td>
//     <td><a href="/cgi-bin/getmsg?msg=1">Ann</a></td><td>Date</td><td>Subject</td></tr>
void HotmailReader::readMessageRow(WebSession& web, std::string_view line) {
    const std::vector<std::string> cells = splitTableCells(line);
    if (cells.size() <= 4 || !containsNoCase(cells[2], "href")) return;
    const std::string& link = cells[2];
    const std::size_t fromStart = link.find('>');
    const std::size_t fromEnd = fromStart == std::string::npos ? fromStart : link.find('<', fromStart + 1);
    const std::size_t idStart = link.find('"');
    const std::size_t idEnd = idStart == std::string::npos ? idStart : link.find("\">", idStart + 1);
    if (fromEnd == std::string::npos || idEnd == std::string::npos) return;

    WebSessionState& st = web.state();
    web.env().tally.serverAnswered = true;
    if (!containsNoCase(cells[0], "newmail.gif")) return;  // read already

    const MailboxRecord& box = web.record();
    WebMessage m;
    m.identifier = link.substr(idStart + 1, idEnd - idStart - 1);
    m.from = link.substr(fromStart + 1, fromEnd - fromStart - 1);
    m.to = box.sUser.str() + "@" + web.options().hotmailMailDomain;
    m.subject = cells[4];
    m.date = cells[3];
    web.recordMessage(m);
    if (st.currentMessage < st.messageCount) {
        ++st.currentMessage;
        return;
    }
    web.postBlankLines();
    st.step = WebStep::Finished;
}

void HotmailReader::closedWithNothingToFollow(WebSession& web) {
    switch (web.state().step) {
        case WebStep::LogIn:
            // Once posted, the log-in is not posted again: its answer had
            // neither the count nor a page to follow.
            if (web.state().logInPosted) {
                web.reportError("Invalid answer from Hotmail");
                break;
            }
            keepLogInHostOfService(web);
            web.connectAgain();
            break;
        case WebStep::Finished:
            web.endMailbox();
            break;
        default:
            web.reportError("Invalid answer from Hotmail");
            break;
    }
}

}  // namespace prv
