#include "core/settings/mailbox_id.h"

#include <cstdint>
#include <cstring>

namespace prv {

std::string makeMailboxId(Clock& clock) {
    static_assert(sizeof(DateTime) == 8);
    const DateTime now = clock.now();
    std::uint8_t bytes[8];
    std::memcpy(bytes, &now, sizeof bytes);  // memory order, lowest byte first

    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string id;
    id.reserve(16);
    for (std::uint8_t b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 0x0F];
    }
    clock.waitMilliseconds(1);
    return id;
}

}  // namespace prv
