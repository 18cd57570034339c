// The header cache file is read back at every check. Any text must read
// without a crash, and whatever it takes must be written out as a text that
// reads back into the same cache (its mailboxes in any order).
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/pop3/header_cache.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

std::vector<std::string_view> sortedLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    prv::HeaderCache cache(64 * 1024);
    if (!cache.read(text)) {
        require(cache.entries() == 0);
        return 0;
    }
    const std::string written = cache.write();
    prv::HeaderCache back(64 * 1024);
    require(back.read(written));
    require(back.entries() == cache.entries());
    const std::string again = back.write();
    require(sortedLines(again) == sortedLines(written));
    return 0;
}
