#include "webmail/web/answer_decoder.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <zlib.h>

#include "core/text/text_match.h"
#include "webmail/web/web_text.h"

namespace prv {
namespace {

// "gzip, chunked" -> {"gzip", "chunked"}, lower case, without "identity".
std::vector<std::string> codingsOf(std::string_view joined) {
    std::vector<std::string> out;
    for (std::string_view token : splitFields(joined, ',')) {
        std::string coding = lowerAscii(trimSpaceAndTab(token));
        if (!coding.empty() && coding != "identity") out.push_back(std::move(coding));
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// A zlib inflate stream: gzip (RFC 1952) or, for "deflate", the zlib format
// (RFC 1950).
class AnswerDecoder::Inflater {
public:
    enum class Result { More, End, Damaged, Stopped };

    explicit Inflater(bool gzip) {
        ready_ = inflateInit2(&stream_, gzip ? 16 + MAX_WBITS : MAX_WBITS) == Z_OK;
    }
    ~Inflater() {
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ended() const { return ended_; }

    // Hands each decoded piece to `sink`, which returns false to stop.
    Result inflate(std::string_view in, const std::function<bool(std::string_view)>& sink) {
        if (!ready_) return Result::Damaged;
        if (ended_) return Result::End;
        unsigned char piece[16384];
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        stream_.avail_in = static_cast<uInt>(in.size());
        while (true) {
            stream_.next_out = piece;
            stream_.avail_out = sizeof piece;
            const int rc = ::inflate(&stream_, Z_NO_FLUSH);
            const std::size_t made = sizeof piece - stream_.avail_out;
            if (made > 0 && !sink(std::string_view(reinterpret_cast<const char*>(piece), made))) {
                return Result::Stopped;
            }
            if (rc == Z_STREAM_END) {
                ended_ = true;
                return Result::End;
            }
            if (rc == Z_BUF_ERROR) return Result::More;  // all input taken, all output given
            if (rc != Z_OK) return Result::Damaged;
            if (stream_.avail_in == 0 && stream_.avail_out != 0) return Result::More;
        }
    }

private:
    z_stream stream_{};
    bool ready_ = false;
    bool ended_ = false;
};

AnswerDecoder::AnswerDecoder(std::size_t maxLineBytes, std::size_t maxPageBytes)
    : maxLineBytes_(maxLineBytes), maxPageBytes_(maxPageBytes) {}

AnswerDecoder::~AnswerDecoder() = default;

void AnswerDecoder::reset() {
    part_ = Part::Head;
    failure_ = Failure::None;
    codingName_.clear();
    line_.clear();
    firstLine_ = true;
    transferCodings_.clear();
    contentCodings_.clear();
    chunked_ = false;
    chunk_ = Chunk::Size;
    chunkLeft_ = 0;
    inflater_.reset();
    produced_ = 0;
}

AnswerDecoder::State AnswerDecoder::feed(std::string_view data, std::string& out) {
    if (part_ == Part::Head && failure_ == Failure::None) feedHead(data, out);
    if (part_ == Part::Body && failure_ == Failure::None && !data.empty()) {
        if (chunked_) {
            feedChunks(data, out);
        } else {
            decoded(data, out);
        }
    }
    if (failure_ != Failure::None) return State::Failed;
    return part_ == Part::Done ? State::Complete : State::Reading;
}

void AnswerDecoder::fail(Failure failure) {
    if (failure_ == Failure::None) failure_ = failure;
}

void AnswerDecoder::produce(std::string_view data, std::string& out) {
    if (data.size() > maxPageBytes_ - produced_) {
        fail(Failure::PageTooLarge);
        return;
    }
    produced_ += data.size();
    out.append(data);
}

// The head passes line by line; the data after it is left in `data`.
void AnswerDecoder::feedHead(std::string_view& data, std::string& out) {
    while (part_ == Part::Head && failure_ == Failure::None) {
        const std::size_t lf = data.find('\n');
        line_.append(data.substr(0, lf));
        if (line_.size() > maxLineBytes_) {
            fail(Failure::LineTooLong);
            return;
        }
        if (lf == std::string_view::npos) {
            data = {};
            return;
        }
        data.remove_prefix(lf + 1);
        const std::string line = std::move(line_);
        line_.clear();
        headLine(line, out);
    }
}

void AnswerDecoder::headLine(std::string_view line, std::string& out) {
    produce(line, out);
    produce("\n", out);
    if (firstLine_) {
        firstLine_ = false;
        if (!beginsNoCase(line, "HTTP/")) part_ = Part::Body;  // no head: the bytes as they are
        return;
    }
    if (withoutCr(line).empty()) {
        startBody();
        return;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = trimSpaceAndTab(line.substr(0, colon));
    const std::string_view value = trimSpaceAndTab(withoutCr(line.substr(colon + 1)));
    std::string* codings = equalsNoCase(name, "Transfer-Encoding")  ? &transferCodings_
                           : equalsNoCase(name, "Content-Encoding") ? &contentCodings_
                                                                    : nullptr;
    if (codings == nullptr) return;
    if (!codings->empty()) *codings += ", ";
    *codings += value;
}

// Transfer-Encoding: chunked          Content-Encoding: gzip
void AnswerDecoder::startBody() {
    part_ = Part::Body;
    const std::vector<std::string> transfer = codingsOf(transferCodings_);
    if (transfer.size() == 1 && transfer.front() == "chunked") {
        chunked_ = true;
    } else if (!transfer.empty()) {
        codingName_ = transferCodings_;
        fail(Failure::UnknownCoding);
        return;
    }
    const std::vector<std::string> content = codingsOf(contentCodings_);
    if (content.empty()) return;
    if (content.size() == 1 && (content.front() == "gzip" || content.front() == "x-gzip")) {
        inflater_ = std::make_unique<Inflater>(true);
    } else if (content.size() == 1 && content.front() == "deflate") {
        inflater_ = std::make_unique<Inflater>(false);
    } else {
        codingName_ = contentCodings_;
        fail(Failure::UnknownCoding);
    }
}

// chunk = chunk-size [ chunk-ext ] CRLF chunk-data CRLF; the last chunk has
// the size 0 and is followed by trailer lines and an empty line.
void AnswerDecoder::feedChunks(std::string_view data, std::string& out) {
    while (!data.empty() && part_ == Part::Body && failure_ == Failure::None) {
        if (chunk_ == Chunk::Data) {
            const std::size_t n = std::min(chunkLeft_, data.size());
            decoded(data.substr(0, n), out);
            data.remove_prefix(n);
            chunkLeft_ -= n;
            if (chunkLeft_ == 0) chunk_ = Chunk::DataEnd;
            continue;
        }
        const std::size_t lf = data.find('\n');
        line_.append(data.substr(0, lf));
        if (line_.size() > maxLineBytes_) {
            fail(Failure::LineTooLong);
            return;
        }
        if (lf == std::string_view::npos) return;
        data.remove_prefix(lf + 1);
        const std::string line(withoutCr(line_));
        line_.clear();
        switch (chunk_) {
            case Chunk::Size: chunkSizeLine(line); break;
            case Chunk::DataEnd:
                if (!line.empty()) fail(Failure::BadChunks);  // the data ran past its size
                chunk_ = Chunk::Size;
                break;
            case Chunk::Trailer:
                if (!line.empty()) break;  // a trailer field: not read
                if (inflater_ && !inflater_->ended()) {
                    fail(Failure::BadCompression);  // the compressed page was cut short
                    return;
                }
                part_ = Part::Done;
                break;
            case Chunk::Data: break;
        }
    }
}

void AnswerDecoder::chunkSizeLine(std::string_view line) {
    std::size_t size = 0;
    std::size_t i = 0;
    for (; i < line.size() && hexDigit(line[i]) >= 0; ++i) {
        size = size * 16 + static_cast<std::size_t>(hexDigit(line[i]));
        if (size > maxPageBytes_) {
            fail(Failure::PageTooLarge);
            return;
        }
    }
    const std::string_view rest = trimSpaceAndTab(line.substr(i));
    if (i == 0 || (!rest.empty() && rest.front() != ';')) {
        fail(Failure::BadChunks);
        return;
    }
    if (size == 0) {
        chunk_ = Chunk::Trailer;
    } else {
        chunkLeft_ = size;
        chunk_ = Chunk::Data;
    }
}

// Bytes of the page in its content coding.
void AnswerDecoder::decoded(std::string_view data, std::string& out) {
    if (!inflater_) {
        produce(data, out);
        return;
    }
    const Inflater::Result result = inflater_->inflate(data, [&](std::string_view piece) {
        produce(piece, out);
        return failure_ == Failure::None;
    });
    if (result == Inflater::Result::Damaged) fail(Failure::BadCompression);
    if (result == Inflater::Result::End) part_ = Part::Done;
}

}  // namespace prv
