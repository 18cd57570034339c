#include "core/pop3/pop3_command_window.h"

#include <algorithm>

namespace prv {

void Pop3CommandWindow::reset(int greetingTag) {
    replies_.clear();
    waiting_.clear();
    waitingBytes_ = 0;
    ahead_ = false;
    replies_.expect(greetingTag, ReplyShape::Line, 0);
}

bool Pop3CommandWindow::send(SessionChannel& channel, std::vector<Pop3Command> commands) {
    for (Pop3Command& command : commands) {
        waitingBytes_ += command.line.size() + 2;
        waiting_.push_back(std::move(command));
    }
    return flush(channel);
}

bool Pop3CommandWindow::sendBefore(SessionChannel& channel, int tag, Pop3Command command) {
    const auto at = std::find_if(waiting_.begin(), waiting_.end(), [tag](const Pop3Command& c) { return c.tag == tag; });
    waitingBytes_ += command.line.size() + 2;
    waiting_.insert(at, std::move(command));
    return flush(channel);
}

bool Pop3CommandWindow::flush(SessionChannel& channel) {
    std::vector<std::string> lines;
    while (!waiting_.empty() && hasRoom(lines.size())) {
        Pop3Command command = std::move(waiting_.front());
        waiting_.pop_front();
        const std::size_t bytes = command.line.size() + 2;
        waitingBytes_ -= bytes;
        replies_.expect(command.tag, command.shape, bytes, command.maxReplyBytes);
        if (command.maxLines != Pop3ReplyStream::kUnbounded) replies_.limitLines(command.tag, command.maxLines);
        lines.push_back(std::move(command.line));
    }
    return lines.empty() || channel.sendLines(lines);
}

void Pop3CommandWindow::limitLines(int tag, std::size_t lines) {
    replies_.limitLines(tag, lines);
    for (Pop3Command& c : waiting_) {
        if (c.tag == tag) c.maxLines = lines;
    }
}

void Pop3CommandWindow::dropAsked() {
    replies_.dropOwed();
    waiting_.clear();
    waitingBytes_ = 0;
}

}  // namespace prv
