#include "core/session/header_lines.h"

#include "core/ports/main_window_sink.h"

namespace prv {

void HeaderLines::post(std::string text, int code, int lineNumber) {
    if (lineNumber < 0) {
        codes_.push_back(code);
        texts_.push_back(std::move(text));
        lineNumber = -1;
    } else if (lineNumber < size()) {
        texts_[static_cast<std::size_t>(lineNumber)] = std::move(text);
    } else {
        return;  // no such line: nothing changed, nothing to tell
    }
    if (sink_ != nullptr) sink_->refreshHeaderList(lineNumber);
}

void HeaderLines::clear() {
    codes_.clear();
    texts_.clear();
    if (sink_ != nullptr) sink_->clearHeaderList();
}

}  // namespace prv
