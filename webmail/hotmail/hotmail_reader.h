#pragma once
// The Hotmail pages: the home page gives the host of the log-in form, the
// form is posted once a check, the redirects that answer it are followed,
// and the inbox page gives the number of new messages in its folder summary
// and, when headers are wanted, one header per unread row of its message
// table.
#include "webmail/web/page_reader.h"

namespace prv {

class HotmailReader final : public PageReader {
public:
    std::string_view connectTag() const override { return "HCO"; }
    WebLineCodes lineCodes() const override { return WebLineCodes::PerMessage; }
    std::string begin(WebSession& web) override;
    std::optional<WebRequest> request(WebSession& web) override;
    void handleLine(WebSession& web, std::string_view line) override;
    void closedWithNothingToFollow(WebSession& web) override;

private:
    void readHomePage(WebSession& web, std::string_view line);
    void readFolderSummary(WebSession& web, std::string_view line);
    void readMessageRow(WebSession& web, std::string_view line);
    // The log-in form goes to a host of the service's own domain.
    static void keepLogInHostOfService(WebSession& web);
};

// "12 messages, 3 new" in a folder summary line: 3. Nothing when the line
// holds no summary.
std::optional<int> hotmailNewMessageCount(std::string_view line);

}  // namespace prv
