#pragma once
// One HTTP answer as the page readers read it: the status line and the
// header lines as they came, then the page with its transfer coding
// ("chunked", RFC 9112 section 7.1) and its content coding ("gzip" or
// "deflate", RFC 9110 section 8.4.1) undone. Sans-IO: handed the bytes as
// they arrive, it appends what they decode to. An answer that does not begin
// with "HTTP/" passes as it is.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace prv {

class AnswerDecoder {
public:
    enum class State {
        Reading,   // more may come
        Complete,  // the page has ended (its last chunk, or its compressed stream)
        Failed,
    };
    enum class Failure {
        None,
        LineTooLong,      // a header or chunk line past the line bound
        PageTooLarge,     // the decoded answer past the page bound
        BadChunks,        // the chunked framing is broken
        BadCompression,   // the compressed page is damaged or cut short
        UnknownCoding,    // a coding we did not offer; codingName() says which
    };

    AnswerDecoder(std::size_t maxLineBytes, std::size_t maxPageBytes);
    ~AnswerDecoder();
    AnswerDecoder(const AnswerDecoder&) = delete;
    AnswerDecoder& operator=(const AnswerDecoder&) = delete;

    // For the next answer.
    void reset();
    // Appends what `data` decodes to to `out`. Once the page is complete or
    // the decoding has failed, further data is ignored.
    State feed(std::string_view data, std::string& out);
    Failure failure() const { return failure_; }
    const std::string& codingName() const { return codingName_; }

private:
    enum class Part { Head, Body, Done };
    enum class Chunk { Size, Data, DataEnd, Trailer };
    class Inflater;

    void feedHead(std::string_view& data, std::string& out);
    void headLine(std::string_view line, std::string& out);
    void startBody();
    void feedChunks(std::string_view data, std::string& out);
    void chunkSizeLine(std::string_view line);
    void decoded(std::string_view data, std::string& out);
    void produce(std::string_view data, std::string& out);
    void fail(Failure failure);

    const std::size_t maxLineBytes_;
    const std::size_t maxPageBytes_;
    Part part_ = Part::Head;
    Failure failure_ = Failure::None;
    std::string codingName_;
    std::string line_;  // a head, chunk-size or trailer line not yet ended
    bool firstLine_ = true;
    std::string transferCodings_;  // the header values, joined by ", "
    std::string contentCodings_;
    bool chunked_ = false;
    Chunk chunk_ = Chunk::Size;
    std::size_t chunkLeft_ = 0;
    std::unique_ptr<Inflater> inflater_;
    std::size_t produced_ = 0;  // bytes appended for this answer
};

}  // namespace prv
