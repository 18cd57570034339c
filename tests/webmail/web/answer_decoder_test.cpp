// The bytes of an HTTP answer as the page readers get them: chunks joined,
// compressed pages inflated, each within the bounds, however the bytes come.
#include <gtest/gtest.h>

#include "tests/webmail/web/compressed.h"
#include "webmail/web/answer_decoder.h"

namespace prv::test {
namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kPage = 4096;

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
const std::string kPageText = "<html><body>\r\n<td>12 messages, 3 new</td>\r\n</body></html>\r\n";

struct Decoded {
    std::string text;
    AnswerDecoder::State state;
    AnswerDecoder::Failure failure;
    std::string coding;
};

Decoded decode(std::string_view answer, bool byteByByte) {
    AnswerDecoder decoder(kLine, kPage);
    Decoded d{{}, AnswerDecoder::State::Reading, AnswerDecoder::Failure::None, {}};
    if (byteByByte) {
        for (char c : answer) d.state = decoder.feed(std::string_view(&c, 1), d.text);
    } else {
        d.state = decoder.feed(answer, d.text);
    }
    d.failure = decoder.failure();
    d.coding = decoder.codingName();
    return d;
}

TEST(AnswerDecoder, UndoesEachCodingHoweverTheBytesCome) {
    using State = AnswerDecoder::State;
    const std::string gzip = compressed(kPageText, true);
    const std::string zlib = compressed(kPageText, false);
    struct Case {
        const char* what;
        std::string answer;
        std::string page;  // what follows the head's lines
        State state;
    } cases[] = {
        {"plain", kHead + "\r\n" + kPageText, kPageText, State::Reading},
        {"chunked, split inside the count",
         kHead + "Transfer-Encoding: Chunked\r\n\r\n" + chunked(kPageText, 7) + "after the end", kPageText,
         State::Complete},
        {"chunk lines ending in LF alone", kHead + "Transfer-Encoding: chunked\r\n\r\n5\nab\r\nc\n0\n\n",
         "ab\r\nc", State::Complete},
        {"gzip", kHead + "Content-Encoding: gzip\r\n\r\n" + gzip, kPageText, State::Complete},
        {"x-gzip", kHead + "Content-Encoding: x-gzip\r\n\r\n" + gzip, kPageText, State::Complete},
        {"deflate", kHead + "Content-Encoding: deflate\r\n\r\n" + zlib, kPageText, State::Complete},
        {"gzip in chunks",
         kHead + "Content-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(gzip, 5), kPageText,
         State::Complete},
        {"identity", kHead + "Content-Encoding: identity\r\n\r\n" + kPageText, kPageText, State::Reading},
    };
    for (const Case& c : cases) {
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byteByByte ? ", byte by byte" : ", whole"));
            const Decoded d = decode(c.answer, byteByByte);
            EXPECT_EQ(d.failure, AnswerDecoder::Failure::None);
            EXPECT_EQ(d.state, c.state);
            const std::size_t headEnd = d.text.find("\r\n\r\n");
            ASSERT_NE(headEnd, std::string::npos) << d.text;
            EXPECT_EQ(d.text.substr(0, headEnd + 4), c.answer.substr(0, c.answer.find("\r\n\r\n") + 4));
            EXPECT_EQ(d.text.substr(headEnd + 4), c.page);
        }
    }
    // No head: the bytes as they came.
    EXPECT_EQ(decode("<html>\r\n5\r\nabc", false).text, "<html>\r\n5\r\nabc");
}

TEST(AnswerDecoder, BrokenCodingsAndBoundsFail) {
    using Failure = AnswerDecoder::Failure;
    std::string bomb = compressed(std::string(10 * kPage, 'x'), true);
    std::string damaged = compressed(kPageText, true);
    damaged[damaged.size() / 2] ^= 0x55;
    const std::string cutShort = compressed(kPageText, false).substr(0, 20);
    struct Case {
        const char* what;
        std::string answer;
        Failure failure;
        const char* coding;
    } cases[] = {
        {"size not hex", kHead + "Transfer-Encoding: chunked\r\n\r\nzz\r\nab\r\n", Failure::BadChunks, ""},
        {"size with junk", kHead + "Transfer-Encoding: chunked\r\n\r\n2 x\r\nab\r\n", Failure::BadChunks, ""},
        {"data past its size", kHead + "Transfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n0\r\n\r\n",
         Failure::BadChunks, ""},
        {"a size past the page bound", kHead + "Transfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFFFFFFFF\r\n",
         Failure::PageTooLarge, ""},
        {"chunk line past the line bound",
         kHead + "Transfer-Encoding: chunked\r\n\r\n1;" + std::string(kLine, 'e') + "\r\n", Failure::LineTooLong, ""},
        {"head line past the line bound", kHead + "X-Long: " + std::string(kLine, 'h') + "\r\n\r\n",
         Failure::LineTooLong, ""},
        {"damaged gzip", kHead + "Content-Encoding: gzip\r\n\r\n" + damaged, Failure::BadCompression, ""},
        {"deflate cut short by the last chunk",
         kHead + "Content-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked(cutShort, 8),
         Failure::BadCompression, ""},
        {"gzip that inflates past the page bound", kHead + "Content-Encoding: gzip\r\n\r\n" + bomb,
         Failure::PageTooLarge, ""},
        {"a content coding not offered", kHead + "Content-Encoding: br\r\n\r\nxyz", Failure::UnknownCoding, "br"},
        {"two content codings", kHead + "Content-Encoding: gzip\r\nContent-Encoding: deflate\r\n\r\nxyz",
         Failure::UnknownCoding, "gzip, deflate"},
        {"a transfer coding but chunked", kHead + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n",
         Failure::UnknownCoding, "gzip, chunked"},
    };
    for (const Case& c : cases) {
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byteByByte ? ", byte by byte" : ", whole"));
            const Decoded d = decode(c.answer, byteByByte);
            EXPECT_EQ(d.state, AnswerDecoder::State::Failed);
            EXPECT_EQ(d.failure, c.failure);
            EXPECT_EQ(d.coding, c.coding);
            EXPECT_LE(d.text.size(), kPage);
        }
    }
}

}  // namespace
}  // namespace prv::test
