#pragma once
// The header-window line list: parallel line codes and texts, filled by the
// sessions and read by the header window. A mailbox's own lines carry the
// code (m + 1) x 10000; its message lines add the message's position.
#include <string>
#include <vector>

namespace prv {

class MainWindowSink;

inline int mailboxLineCode(int mailboxIndex) { return (mailboxIndex + 1) * 10000; }

class HeaderLines {
public:
    void setSink(MainWindowSink* sink) { sink_ = sink; }

    // lineNumber -1 appends the line; n replaces the text of line n and keeps
    // its code. The window is told either way.
    void post(std::string text, int code, int lineNumber = -1);
    void clear();

    int size() const { return static_cast<int>(texts_.size()); }
    int lastIndex() const { return size() - 1; }
    int code(int i) const { return codes_[static_cast<std::size_t>(i)]; }
    const std::string& text(int i) const { return texts_[static_cast<std::size_t>(i)]; }
    const std::vector<int>& codes() const { return codes_; }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::vector<int> codes_;
    std::vector<std::string> texts_;
    MainWindowSink* sink_ = nullptr;
};

}  // namespace prv
