// Any file handed to the expander: it either expands or reports an error,
// never reads past its input, and what it yields reads back the same way the
// installer's copy loop reads it.
#include "platform/szdd/lz_file.h"
#include "platform/szdd/szdd_format.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> input(data, data + size);
    const prv::szdd::Expansion expansion = prv::szdd::expand(input);
    if (expansion.error != prv::szdd::ExpandError::None && !expansion.bytes.empty()) std::abort();

    prv::szdd::LzFile file = prv::szdd::LzFile::fromBytes(input);
    if (!file.isOpen()) return 0;
    const std::vector<std::uint8_t>& expected =
        expansion.error == prv::szdd::ExpandError::None ? expansion.bytes : input;
    if (file.seek(0, prv::szdd::SeekOrigin::End) != static_cast<std::int64_t>(expected.size())) std::abort();
    file.seek(0, prv::szdd::SeekOrigin::Begin);
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[100];
    std::int64_t n;
    while ((n = file.read(chunk, sizeof chunk)) > 0) out.insert(out.end(), chunk, chunk + n);
    if (n != 0 || out != expected) std::abort();
    return 0;
}
