#pragma once
// The main window of the headless checker: it keeps what a desktop would
// show and ends the run when the check and its follow-up are over.
#include <functional>
#include <string>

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
    // The status lines tell the reason and the fingerprint; there is nobody
    // here to accept the certificate.
    void certificateRefused(int, const CertificateReport&) override {}

    std::string caption;
    std::string trayHint;
    std::string trayIcon;
    std::string status;
    std::string news;
    NotificationPlan lastPlan;
    bool completed = false;

private:
    std::function<void()> onFinished_;
};

}  // namespace prv
