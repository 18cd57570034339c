#pragma once
// The Yahoo pages: the log-in form is posted, the answers are followed
// (redirects, the main frame of the mail pages, the link to the inbox), all
// as POST requests carrying the collected cookies, and the inbox page is read
// row by row: each row of an unread message (a bold subject) is one message,
// and their number is the mailbox's count.
#include "webmail/web/page_reader.h"

namespace prv {

class YahooReader final : public PageReader {
public:
    std::string_view connectTag() const override { return "YCO"; }
    WebLineCodes lineCodes() const override { return WebLineCodes::MailboxOnly; }
    std::string begin(WebSession& web) override;
    std::optional<WebRequest> request(WebSession& web) override;
    void handleLine(WebSession& web, std::string_view line) override;
    std::string followTarget(WebSession& web, std::string url) override;
    void closedWithNothingToFollow(WebSession& web) override;

private:
    void readPageLine(WebSession& web, std::string_view line);
    void readMainFrame(WebSession& web, std::string_view line);
    void readInboxState(WebSession& web, std::string_view line);
    void readInboxLink(WebSession& web, std::string_view line);
    void readRowLine(WebSession& web, std::string_view line);
    void readRow(WebSession& web, const std::string& row);
};

}  // namespace prv
