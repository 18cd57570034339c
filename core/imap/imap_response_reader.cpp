#include "core/imap/imap_response_reader.h"

namespace prv {

void ImapResponseReader::append(std::string_view data) {
    if (broken_) return;
    // What was given out is dropped before the buffer grows.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        buffer_.erase(0, start_);
        lineStart_ -= start_;
        scanned_ -= start_;
        if (awaiting_ != std::string::npos) awaiting_ -= start_;
        start_ = 0;
    }
    buffer_.append(data);
}

void ImapResponseReader::clear() {
    buffer_.clear();
    start_ = lineStart_ = scanned_ = 0;
    awaiting_ = std::string::npos;
    literals_.clear();
    broken_ = false;
}

std::size_t ImapResponseReader::literalMarker(std::string_view line, std::size_t& size) {
    // literal = "{" number "}" CRLF; literal8 = "~{" number "}" CRLF
    if (line.size() < 3 || line.back() != '}') return std::string_view::npos;
    std::size_t open = line.size() - 1;
    std::size_t digits = 0;
    while (open > 0 && line[open - 1] >= '0' && line[open - 1] <= '9') {
        --open;
        ++digits;
    }
    if (digits == 0 || open == 0 || line[open - 1] != '{') return std::string_view::npos;
    --open;
    std::size_t n = 0;
    for (std::size_t i = open + 1; i < line.size() - 1; ++i) {
        // Anything past 13 digits is over every bound anyway.
        if (n > 999'999'999'999ULL) break;
        n = n * 10 + static_cast<std::size_t>(line[i] - '0');
    }
    size = n;
    if (open > 0 && line[open - 1] == '~') --open;
    return open;
}

ImapResponseReader::Status ImapResponseReader::next(ImapRawResponse& out) {
    while (!broken_) {
        if (awaiting_ != std::string::npos) {
            if (buffer_.size() < awaiting_) return Status::NeedMore;
            lineStart_ = scanned_ = awaiting_;
            awaiting_ = std::string::npos;
        }
        const std::size_t lf = buffer_.find('\n', scanned_);
        if (lf == std::string::npos) {
            scanned_ = buffer_.size();
            if (scanned_ - lineStart_ > limits_.line || scanned_ - start_ > limits_.response) break;
            return Status::NeedMore;
        }
        std::size_t lineEnd = lf;
        if (lineEnd > lineStart_ && buffer_[lineEnd - 1] == '\r') --lineEnd;
        if (lineEnd - lineStart_ > limits_.line) break;
        std::size_t size = 0;
        const std::size_t marker =
            literalMarker(std::string_view(buffer_).substr(lineStart_, lineEnd - lineStart_), size);
        if (marker == std::string_view::npos) {
            out.bytes.assign(buffer_, start_, lineEnd - start_);
            out.literals.swap(literals_);
            literals_.clear();
            start_ = lineStart_ = scanned_ = lf + 1;
            return Status::Ready;
        }
        const std::size_t data = lf + 1;
        if (size > limits_.literal || data - start_ + size > limits_.response) break;
        literals_.push_back({lineStart_ + marker - start_, data - start_, size});
        awaiting_ = data + size;
    }
    broken_ = true;
    return Status::TooLong;
}

}  // namespace prv
