#include "platform/progman/file_id.h"

#include <cstdint>

namespace prv::progman {
namespace {

// With the "progman-" prefix, a group id, an item id and ".desktop" this
// stays below the 255 bytes of a file name. A cut id is one byte longer than
// any uncut one, so the two kinds never meet.
constexpr std::size_t kMaxIdLength = 110;
constexpr std::size_t kHashLength = 16;

constexpr char kHexDigits[] = "0123456789abcdef";

void appendHex(std::string& out, std::uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
}

// FNV-1a: only has to tell long names apart, not resist anyone.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string fileIdFor(std::string_view name) {
    std::string id;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            id += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            id += c;
        } else {
            id += '_';
            appendHex(id, static_cast<unsigned char>(c), 2);
        }
    }
    if (id.size() > kMaxIdLength) {
        id.resize(kMaxIdLength - kHashLength);
        id += '_';
        // Of the folded name, so that case still does not matter.
        std::string folded(name);
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        appendHex(id, nameHash(folded), kHashLength);
    }
    return id;
}

}  // namespace prv::progman
