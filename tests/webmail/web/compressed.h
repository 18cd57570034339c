#pragma once
// Pages compressed as a server compresses them, for the decoding tests.
#include <string>
#include <string_view>

#include <zlib.h>

namespace prv::test {

// gzip (RFC 1952) or the zlib format (RFC 1950) that "deflate" names.
inline std::string compressed(std::string_view page, bool gzip) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    std::string out(deflateBound(&z, static_cast<uLong>(page.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(page.data()));
    z.avail_in = static_cast<uInt>(page.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(rc == Z_STREAM_END ? z.total_out : 0);
    deflateEnd(&z);
    return out;
}

// The body in chunks of `size` bytes, a chunk extension on the first, and
// the last chunk with one trailer field.
inline std::string chunked(std::string_view body, std::size_t size) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t pos = 0; pos < body.size(); pos += size) {
        const std::string_view piece = body.substr(pos, size);
        std::string length;
        for (std::size_t n = piece.size(); n > 0; n /= 16) length.insert(length.begin(), kHex[n % 16]);
        out += length + (pos == 0 ? ";name=\"v\"\r\n" : "\r\n");
        out.append(piece).append("\r\n");
    }
    return out + "0\r\nExpires: never\r\n\r\n";
}

}  // namespace prv::test
