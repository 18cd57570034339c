#pragma once
// The main window of the headless checker: it keeps what a desktop would
// show and ends the run when the check and its follow-up are over.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ports/main_window_sink.h"

namespace prv {

class HeadlessWindow final : public MainWindowSink {
public:
    explicit HeadlessWindow(std::function<void()> onFinished) : onFinished_(std::move(onFinished)) {}

    void setCaption(const std::string& text) override { caption = text; }
    void setTrayHint(const std::string& text) override { trayHint = text; }
    void setTrayIcon(const std::string& iconFile) override { trayIcon = iconFile; }
    void refreshHeaderList(int) override {}
    void clearHeaderList() override {}
    void setCheckCaption(const std::string&) override {}
    void notify(const NotificationPlan& plan) override { lastPlan = plan; }
    void showNews(const std::string& text) override { news = text; }
    void checkCompleted(const std::string& statusText) override {
        status = statusText;
        completed = true;
    }
    void afterCheckFinished() override {
        if (completed && onFinished_) onFinished_();
    }
    // The status lines tell the reason and the fingerprint; the run tells
    // how to accept the certificate, as nobody here can be asked.
    void certificateRefused(int mailbox, const CertificateReport& report) override {
        refusedCertificates.emplace_back(mailbox, report);
    }

    std::string caption;
    std::string trayHint;
    std::string trayIcon;
    std::string status;
    std::string news;
    NotificationPlan lastPlan;
    bool completed = false;
    // By mailbox index, -1 for the mail submission server.
    std::vector<std::pair<int, CertificateReport>> refusedCertificates;

private:
    std::function<void()> onFinished_;
};

}  // namespace prv
