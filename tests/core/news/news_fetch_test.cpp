/*
 * Feeds received bytes to a NewsFetch and checks what it makes of them. A fetch goes through
 * begin(), then append() for each piece, then finish(), which weighs the item number on the first
 * line against the last one known and returns number, text and whether to show them. Further tests
 * cover drop(), a restart, the server address and the size bound.
 */
#include "core/news/news_fetch.h"

#include <cctype>

#include <gtest/gtest.h>

#include "core/ports/program_options.h"

namespace prv {
namespace {

struct NewsCase {
    const char* name;
    std::string_view received;
    // An item shows only if its number is larger: 7 after 6 does, 7 after 7 does not. With -1 here
    // even the 0 of a failed read is larger, so those rows prove that failure alone keeps show
    // false.
    int lastNews;
    bool show;
    // 0 means that no item number was read; the text is then not compared.
    int number;
    std::string_view text;
};

// Input without a status line is taken as the item itself; after a 200 status the item starts
// behind the empty line that ends the headers.
const NewsCase kNewsCases[] = {
    {"newer item", "7\r\nVersion 2.22 is out.\r\nGet it now.\r\n", 6, true, 7,
     "Version 2.22 is out.\r\nGet it now.\r\n"},
    {"same item", "7\r\nVersion 2.22 is out.\r\n", 7, false, 7, "Version 2.22 is out.\r\n"},
    {"older item", "5\r\nOld news.\r\n", 7, false, 5, "Old news.\r\n"},
    {"first line not a number", "news\r\n7\r\n", -1, false, 0, ""},
    {"number with trailing text", "7 new\r\nText\r\n", 0, false, 0, ""},
    {"number out of range", "99999999999\r\nText\r\n", 0, false, 0, ""},
    {"blanks around the number", " 8 \r\nText\r\n", 7, true, 8, "Text\r\n"},
    {"number without text", "8", 7, true, 8, ""},
    {"empty file", "", -1, false, 0, ""},
    {"only a line end", "\r\n", -1, false, 0, ""},
    {"text keeps a line without its end", "9\r\nFirst\r\nsecond", 0, true, 9, "First\r\nsecond"},
    {"status and headers skipped",
     "HTTP/1.0 200 OK\r\nServer: test\r\nContent-Type: text/plain\r\n\r\n8\r\nNews!\r\n", 7, true,
     8, "News!\r\n"},
    {"HTTP/1.1 answer", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n8\r\nNews!\r\n", 0, true, 8,
     "News!\r\n"},
    {"missing file", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\n9\r\nx", 0, false, 0, ""},
    {"headers cut off", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", 0, false, 0, ""},
};

class NewsFinish : public ::testing::TestWithParam<NewsCase> {};

TEST_P(NewsFinish, ReadsTheItemNumberAndText) {
    const NewsCase& c = GetParam();
    NewsFetch whole;
    whole.begin();
    whole.append(c.received);
    // The same bytes as the socket may deliver them.
    NewsFetch byteByByte;
    byteByByte.begin();
    // Splits every CR LF across two calls. The view points at the loop variable, so it is good for
    // that one call only.
    for (char ch : c.received) byteByByte.append(std::string_view(&ch, 1));

    for (const NewsFetch* fetch : {&whole, &byteByByte}) {
        const NewsResult result = fetch->finish(c.lastNews);
        EXPECT_EQ(result.show, c.show);
        EXPECT_EQ(result.number, c.number);
        if (c.number != 0) {
            EXPECT_EQ(result.text, c.text);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NewsFinish, ::testing::ValuesIn(kNewsCases),
                         [](const auto& row) {
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "HTTP/1.1 answer" becomes "HTTP_1_1_answer". Row names must still
                             // differ after this, as duplicates are refused.
                             std::string name = row.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST(NewsFetch, DroppedOrRestartedTextShowsNothing) {
    NewsFetch fetch;
    fetch.begin();
    fetch.append("8\r\nNews\r\n");
    fetch.drop();
    EXPECT_FALSE(fetch.finish(0).show);

    fetch.append("8\r\nStale\r\n");
    // Starting again must discard the stale item, or its 8 would be read as the number instead of
    // 9.
    fetch.begin();
    fetch.append("9\r\nFresh\r\n");
    const NewsResult result = fetch.finish(0);
    EXPECT_EQ(result.number, 9);
    EXPECT_EQ(result.text, "Fresh\r\n");
}

TEST(NewsFetch, NewsHostMayCarryAPort) {
    ProgramOptions options;
    options.newsHost = "news.example";
    EXPECT_EQ(NewsFetch::newsServer(options).host, "news.example");
    EXPECT_EQ(NewsFetch::newsServer(options).port, 80);
    options.newsHost = "127.0.0.1:8080";
    EXPECT_EQ(NewsFetch::newsServer(options).host, "127.0.0.1");
    EXPECT_EQ(NewsFetch::newsServer(options).port, 8080);
}

TEST(NewsFetchBounds, AnEndlessFileIsRefusedPastItsBound) {
    NewsFetch news;
    news.begin();
    const std::string packet = "x" + std::string(8191, 'y');
    // Counts accepted packets only, 8192 bytes each; the loop ends at the first one refused.
    std::size_t fed = 0;
    while (news.append(packet)) fed += packet.size();
    EXPECT_LE(fed, NewsFetch::kMaxBytes);
    // The refused packet would have passed the bound, so nothing was turned away early.
    EXPECT_GT(fed + packet.size(), NewsFetch::kMaxBytes);
}

}  // namespace
}  // namespace prv
