/*
 * Stands in for the main window in header-list tests: it keeps the refresh calls in order, counts
 * the clearings and ignores the rest. Tests read its two public fields directly.
 */
#pragma once
// A main window that only remembers which header-list refreshes it was told.
#include <vector>

#include "core/ports/main_window_sink.h"

namespace prv::test {

class RecordingSink : public MainWindowSink {
public:
    void setCaption(const std::string&) override {}
    void setTrayHint(const std::string&) override {}
    void setTrayIcon(const std::string&) override {}
    void refreshHeaderList(int line) override { refreshed.push_back(line); }
    void clearHeaderList() override { ++cleared; }
    void setCheckCaption(const std::string&) override {}
    void notify(const NotificationPlan&) override {}
    void showNews(const std::string&) override {}
    void checkCompleted(const std::string&) override {}
    void afterCheckFinished() override {}
    void certificateRefused(int, const CertificateReport&) override {}

    // As HeaderLines reports them: -1 for an appended line, otherwise the index of the replaced
    // one.
    std::vector<int> refreshed;
    int cleared = 0;
};

}  // namespace prv::test
