#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session/reply_buffer.h"

namespace prv {
namespace {

// The lines of the text fed in packets of the given size (0: all at once).
std::vector<std::string> linesOf(std::string_view text, std::size_t packet) {
    LineScanner scanner;
    std::string bytes;
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = packet == 0 ? text.size() : packet;
        bytes.append(text.substr(at, n));
        at += n;
        while (const auto line = scanner.next(bytes)) out.emplace_back(*line);
    }
    return out;
}

TEST(LineScanner, FindsEveryLineEndHoweverThePacketsSplit) {
    struct Case {
        const char* name;
        std::string_view text;
        std::vector<std::string> lines;
    } cases[] = {
        {"plain lines", "+OK\r\n1 20\r\n.\r\n", {"+OK", "1 20", "."}},
        {"bare CR and LF stay in the line", "a\rb\nc\r\n", {"a\rb\nc"}},
        {"CR before the line end", "\r\r\r\n\r\n", {"\r\r", ""}},
        {"an unended line is held", "one\r\ntwo\r", {"one"}},
    };
    for (const Case& c : cases) {
        for (std::size_t packet : {0, 1, 2, 3}) {
            EXPECT_EQ(linesOf(c.text, packet), c.lines) << c.name << ", packets of " << packet;
        }
    }
}

// Each byte is looked at once: a line end planted in bytes already searched
// (which no server could do) is not found, so a server that sends bare CRs
// in small packets costs no second search of what it sent before.
TEST(LineScanner, LooksAtEachByteOnce) {
    LineScanner scanner;
    std::string bytes = "abc\r";
    EXPECT_FALSE(scanner.next(bytes));
    bytes[0] = '\r';
    bytes[1] = '\n';
    bytes += "\nrest";
    const auto line = scanner.next(bytes);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "\r\nc");
    EXPECT_EQ(scanner.consumed(), 5u);
    // What was handed out may be dropped from the front.
    bytes.erase(0, 5);
    scanner.dropFront(5);
    bytes += "\r\n";
    EXPECT_EQ(scanner.next(bytes).value_or("none"), "rest");
}

}  // namespace
}  // namespace prv
