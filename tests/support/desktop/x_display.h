#pragma once
// The test's hands and eyes on a DesktopSession's X display: what a region
// shows, the windows a process has shown, and pointer and key events as a
// user makes them (xdotool).
#include <QImage>
#include <QRect>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/desktop/desktop_session.h"

namespace prv::test {

class XDisplay {
public:
    explicit XDisplay(const DesktopSession& desktop) : desktop_(desktop) {}

    // The pixels of the region; null when the display could not be read.
    QImage grab(const QRect& region) const;
    // Where the window of that X class name is (the first one that is
    // mapped); empty when there is none.
    QRect windowOfClassName(const std::string& className) const;
    // The mapped windows of the process, where they are.
    std::vector<QRect> windowsOf(pid_t pid) const;
    // Where the first mapped window of that title is with the frame its
    // window manager drew around it (_NET_FRAME_EXTENTS); empty when there
    // is no such window.
    QRect frameOfWindowNamed(const std::string& title) const;

    bool click(QPoint at, int button, int count = 1) const;
    bool keys(const std::vector<std::string>& names) const;

private:
    std::string xdotool(const std::vector<std::string>& args, bool* ok = nullptr) const;

    const DesktopSession& desktop_;
};

}  // namespace prv::test
