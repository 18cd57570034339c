#pragma once
// What the check cycle tells the main window. The desktop program shows it;
// the headless checker prints or records it. Calls come on the thread that
// runs the check cycle.
#include <string>
#include <vector>

#include "core/ports/tls.h"

namespace prv {

// What completion decided to announce about the mail found.
struct NotificationPlan {
    bool markUnacknowledged = false;         // new mail waits to be acknowledged
    bool beep = false;
    std::vector<std::string> programsToStart;  // e-mail program command lines
    bool showHeaderWindow = false;
    std::vector<std::string> soundQueue;     // sound files, in playing order
    std::string video;                       // empty: none
    std::string messageText;                 // empty: no notification window
};

class MainWindowSink {
public:
    virtual ~MainWindowSink() = default;
    virtual void setCaption(const std::string& text) = 0;
    virtual void setTrayHint(const std::string& text) = 0;
    virtual void setTrayIcon(const std::string& iconFile) = 0;  // e.g. "nomail.ico"
    // -1: a line was appended to the header lines; n: line n changed.
    virtual void refreshHeaderList(int line) = 0;
    virtual void clearHeaderList() = 0;
    virtual void setCheckCaption(const std::string& text) = 0;  // check button and menu item
    virtual void notify(const NotificationPlan& plan) = 0;
    // News with a higher number than the last one seen.
    virtual void showNews(const std::string& text) = 0;
    // The status text of a completed check (also given to the tray hint).
    virtual void checkCompleted(const std::string& statusText) = 0;
    // The socket is free again after completion (news and mail done).
    virtual void afterCheckFinished() = 0;
    // A server's certificate did not verify: mailbox m's, or the mail
    // submission server's (-1). The desktop program offers to accept it; the
    // status lines already tell the reason and the fingerprint.
    virtual void certificateRefused(int mailbox, const CertificateReport& report) = 0;
};

}  // namespace prv
