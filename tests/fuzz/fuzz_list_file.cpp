// The list files and the reply text are plain text a user may edit. Any text
// must read without a crash into entries the writer can store and read back
// unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/settings/list_file.h"
#include "core/settings/reply_text.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const prv::ThreeLists lists = prv::readListFile(text);
    std::size_t entries = 0;
    for (const prv::TextList& list : lists) {
        for (const std::string& entry : list) {
            require(entry != "---");
            require(entry.find('\n') == std::string::npos);
            require(entry.empty() || (!isTrimmed(entry.front()) && !isTrimmed(entry.back())));
            ++entries;
        }
    }
    require(entries <= size);
    for (prv::ListFileStyle style : {prv::ListFileStyle::Reject, prv::ListFileStyle::Important}) {
        const std::string written = prv::writeListFile(lists[0], lists[1], lists[2], style);
        require(prv::readListFile(written) == lists);
    }

    const std::string reply = prv::readRejectReplyText(text);
    require(reply.empty() == text.empty());
    require(reply.empty() || reply.ends_with("\r\n"));
    require(prv::readRejectReplyText(reply) == reply);
    return 0;
}
