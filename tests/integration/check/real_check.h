#pragma once
// The real check cycle on a real socket and event loop, for tests against
// servers on loopback. One object lives across several checks, as the
// program does.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/check/check_cycle.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_socket.h"

namespace prv::test {

class LoopbackSystem final : public SystemInfo {
public:
    std::string localHostName() const override { return "desk.example"; }
    std::string versionText() const override { return "Linux ver 6.1"; }
};

class CollectingWindow final : public MainWindowSink {
public:
    void setCaption(const std::string&) override {}
    void setTrayHint(const std::string&) override {}
    void setTrayIcon(const std::string& icon) override { this->icon = icon; }
    void refreshHeaderList(int) override {}
    void clearHeaderList() override {}
    void setCheckCaption(const std::string&) override {}
    void notify(const NotificationPlan&) override {}
    void showNews(const std::string& text) override { news.push_back(text); }
    void checkCompleted(const std::string& s) override { status = s; }
    void afterCheckFinished() override { ++finished; }
    void certificateRefused(int m, const CertificateReport& r) override {
        refused.emplace_back(m, r);
    }

    std::vector<std::pair<int, CertificateReport>> refused;
    std::string icon, status;
    std::vector<std::string> news;
    int finished = 0;
};

class RealCheck {
public:
    RealCheck() {
        SettingsRecord& s = model.settings;
        s.iCheckTime = 60;
        s.iTimeOut = 30;
        s.iEndTime = 24;
        s.bWeekends = 1;
        s.bGetHeaders = 1;
        s.bShowTo = s.bShowFrom = s.bShowSubject = s.bShowDate = 1;
        s.bShowDeleted = 1;
        s.bNews = 0;
        options.newsHost = "127.0.0.1:9";
    }

    MailboxRecord& addMailbox(const std::string& name, const std::string& user,
                              const std::string& password, int port, char kindCode = 'P') {
        MailboxRecord box{};
        box.sName = name;
        box.cKind = kindCode;
        box.sUser = user;
        box.sPass = password;
        box.sServer = "127.0.0.1:" + std::to_string(port);
        model.mailboxes.push_back(box);
        return model.mailboxes.back();
    }

    CheckCycle& cycle() {
        if (!cycle_) {
            cycle_ = std::make_unique<CheckCycle>(CheckCycleDeps{
                model, socketInUse ? *socketInUse : socket, loop, clock, window, tr, dialUp, system, options, log, "/nonexistent/", "/nonexistent/",
                [this] { ++saves; }, web, exchangeMailbox});
            cycle_->start();
            QObject::connect(&ticker, &QTimer::timeout, [this] { cycle_->tick(); });
            ticker.start(CheckCycle::kTickMilliseconds);
        }
        return *cycle_;
    }

    // One "Check mailboxes", until the socket is free again. False when it
    // did not end within the limit.
    bool checkOnce(int limitMs = 60000) {
        const int before = window.finished;
        cycle().checkNow();
        QElapsedTimer timer;
        timer.start();
        while (window.finished == before && timer.elapsed() < limitMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return window.finished > before;
    }

    std::vector<std::string> lines() { return cycle().lines().texts(); }
    // Success when the header window holds the line; the failure lists them all.
    ::testing::AssertionResult hasLine(const std::string& text) {
        std::string all;
        for (const auto& l : lines()) {
            if (l == text) return ::testing::AssertionSuccess();
            all += "\n  [" + l + "]";
        }
        return ::testing::AssertionFailure() << "no line [" << text << "] among" << all;
    }

    SettingsModel model;
    QtSocket socket;
    Socket* socketInUse = nullptr;  // in place of `socket`, set before the first check
    QtEventLoop loop;
    SystemClock clock;
    CollectingWindow window;
    IdentityTranslator tr;
    NoDialUp dialUp;
    LoopbackSystem system;
    ProgramOptions options;
    ProtocolLog log;
    QTimer ticker;
    int saves = 0;
    MailboxSession* web = nullptr;  // set before the first check
    // Set before the first check to check Exchange mailboxes.
    MailboxSession* exchangeMailbox = nullptr;

private:
    std::unique_ptr<CheckCycle> cycle_;
};

}  // namespace prv::test
