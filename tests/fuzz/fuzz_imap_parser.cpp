// Whatever bytes a server sends, and however they are split, the response
// reader, the cursor and the response shape must not crash, must stay within
// their bounds, and must read every token of a response in order.
//
// Input: the first byte picks the packet size (1 to 256), the rest is the
// server's stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/imap/imap_cursor.h"
#include "core/imap/imap_response.h"
#include "core/imap/imap_response_reader.h"
#include "core/imap/modified_utf7.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// Small bounds, so that inputs reach them.
constexpr prv::ImapLimits kLimits{4096, 2048, 8192};

void walk(const prv::ImapRawResponse& raw) {
    require(raw.bytes.size() <= kLimits.response);
    prv::ImapResponse r;
    if (!prv::parseImapResponse(raw, r)) return;
    for (const prv::ImapCode& code : r.codes) require(!code.name.empty());
    prv::ImapCursor cursor(raw, r.data);
    std::size_t last = cursor.position();
    for (prv::ImapToken t = cursor.next(); !t.is(prv::ImapTokenKind::End); t = cursor.next()) {
        if (t.is(prv::ImapTokenKind::Error)) {
            require(cursor.failed());
            break;
        }
        require(t.begin >= last && t.end > t.begin && t.end <= raw.bytes.size());
        require(cursor.depth() >= 0 && cursor.depth() <= prv::kMaxImapDepth);
        last = t.end;
        if (t.is(prv::ImapTokenKind::String)) (void)prv::decodeModifiedUtf7(t.text);
    }
    prv::ImapCursor skipper(raw, r.data);
    while (skipper.skipValue(skipper.next())) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t packet = std::size_t{data[0]} + 1;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    prv::ImapResponseReader reader(kLimits);
    prv::ImapRawResponse raw;
    for (std::size_t at = 0; at < stream.size(); at += packet) {
        reader.append(stream.substr(at, packet));
        prv::ImapResponseReader::Status status;
        while ((status = reader.next(raw)) == prv::ImapResponseReader::Status::Ready) walk(raw);
        if (status == prv::ImapResponseReader::Status::TooLong) break;
        require(reader.heldBytes() <= 2 * (kLimits.response + packet));
    }
    if (const auto name = prv::decodeModifiedUtf7(stream)) {
        require(prv::decodeModifiedUtf7(prv::encodeModifiedUtf7(*name)) == name);
    }
    return 0;
}
