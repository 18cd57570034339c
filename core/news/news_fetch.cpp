/*
 * Reads a news item out of the bytes gathered in received_, once the download is over. They are
 * first narrowed to the file itself, past a possible HTTP header block; then the first line is
 * read as the item number and the rest becomes the text. The helpers return views into received_,
 * and the result takes its own copy of the text. When a step fails, the default NewsResult comes
 * back, with show false.
 */
#include "core/news/news_fetch.h"

#include <charconv>
#include <optional>

#include "core/ports/program_options.h"

namespace prv {

namespace {

constexpr int kDefaultNewsPort = 80;
constexpr std::string_view kLineEnd = "\r\n";

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<int> readItemNumber(std::string_view line) {
    line = trimBlanks(line);
    // from_chars accepts a leading "-" but not a "+", so the plus sign is taken off here.
    if (!line.empty() && line.front() == '+') line.remove_prefix(1);
    int number = 0;
    auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), number);
    // The whole line must be the number: "12a", an empty line and a value too large for int are
    // all refused.
    if (line.empty() || ec != std::errc() || ptr != line.data() + line.size()) return std::nullopt;
    return number;
}

// The news file within what arrived. A plain answer to the bare request line
// is the file itself; an "HTTP/1.x" answer carries it after its header block
// and only when its status is 2xx.
std::optional<std::string_view> newsFile(std::string_view received) {
    if (!received.starts_with("HTTP/1.")) return received;
    // The status follows the first blank, and its first digit decides: in "HTTP/1.1 200 OK" that
    // is the "2" at position 9.
    const std::size_t space = received.find(' ');
    if (space == std::string_view::npos || space + 1 >= received.size() ||
        received[space + 1] != '2') {
        return std::nullopt;
    }
    const std::size_t headersEnd = received.find("\r\n\r\n");
    if (headersEnd == std::string_view::npos) return std::nullopt;
    return received.substr(headersEnd + 4);
}

}  // namespace

HostPort NewsFetch::newsServer(const ProgramOptions& options) {
    return splitHostPort(options.newsHost, kDefaultNewsPort);
}

NewsResult NewsFetch::finish(int lastNews) const {
    const std::optional<std::string_view> file = newsFile(received_);
    if (!file) return {};
    const std::size_t firstEnd = file->find(kLineEnd);
    // Without a line end firstEnd is npos, so the whole file is taken as the number line and the
    // text stays empty.
    const std::optional<int> number = readItemNumber(file->substr(0, firstEnd));
    if (!number) return {};
    NewsResult result;
    result.number = *number;
    // An item with the same number as the last one is not shown again.
    result.show = *number > lastNews;
    if (firstEnd != std::string_view::npos) result.text = file->substr(firstEnd + kLineEnd.size());
    return result;
}

}  // namespace prv
