#include "platform/szdd/szdd_format.h"

#include <algorithm>
#include <array>

namespace prv::szdd {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::uint8_t kModeA = 'A';
constexpr std::size_t kModeOffset = 8;
constexpr std::size_t kSizeOffset = 10;
constexpr std::size_t kWindowSize = 4096;
constexpr std::size_t kWindowMask = kWindowSize - 1;
constexpr std::size_t kWindowStart = kWindowSize - 16;
constexpr std::size_t kMinMatch = 3;
// A flag byte and eight matches of 18 bytes: the most output three input bytes can make per byte.
constexpr std::size_t kMaxRatio = 9;

std::uint32_t readLittleEndian32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

class Lzss {
public:
    Lzss(std::vector<std::uint8_t>& out, std::size_t limit) : out_(out), limit_(limit) {
        window_.fill(' ');
    }

    // False once the output has grown past the limit.
    bool put(std::uint8_t c) {
        out_.push_back(c);
        window_[pos_] = c;
        pos_ = (pos_ + 1) & kWindowMask;
        return out_.size() <= limit_;
    }

    bool copyMatch(std::size_t position, std::size_t length) {
        for (std::size_t k = 0; k < length; ++k) {
            if (!put(window_[(position + k) & kWindowMask])) return false;
        }
        return true;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t limit_;
    std::array<std::uint8_t, kWindowSize> window_{};
    std::size_t pos_ = kWindowStart;
};

ExpandError expandBody(std::span<const std::uint8_t> body, std::size_t declared,
                       std::vector<std::uint8_t>& out) {
    out.reserve(std::min(declared, body.size() * kMaxRatio));
    Lzss lzss(out, declared);
    std::size_t i = 0;
    while (i < body.size()) {
        const std::uint8_t flags = body[i++];
        for (int bit = 0; bit < 8 && i < body.size(); ++bit) {
            bool fits;
            if (flags >> bit & 1) {
                fits = lzss.put(body[i++]);
            } else {
                if (body.size() - i < 2) return ExpandError::Truncated;
                const std::uint8_t low = body[i];
                const std::uint8_t high = body[i + 1];
                i += 2;
                const std::size_t position = low | static_cast<std::size_t>(high & 0xF0) << 4;
                fits = lzss.copyMatch(position, (high & 0x0F) + kMinMatch);
            }
            if (!fits) return ExpandError::LongerThanDeclared;
        }
    }
    return out.size() < declared ? ExpandError::Truncated : ExpandError::None;
}

}  // namespace

const char* describe(ExpandError error) {
    switch (error) {
    case ExpandError::None: return "no error";
    case ExpandError::NotCompressed: return "not a compressed file";
    case ExpandError::ShortHeader: return "compressed-file header cut off";
    case ExpandError::UnknownMode: return "unknown compression mode";
    case ExpandError::Truncated: return "compressed data cut off";
    case ExpandError::LongerThanDeclared: return "compressed data longer than its declared size";
    }
    return "unknown error";
}

bool hasMagic(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

Expansion expand(std::span<const std::uint8_t> file) {
    Expansion result;
    if (!hasMagic(file)) {
        result.error = ExpandError::NotCompressed;
    } else if (file.size() < kHeaderSize) {
        result.error = ExpandError::ShortHeader;
    } else if (file[kModeOffset] != kModeA) {
        result.error = ExpandError::UnknownMode;
    } else {
        const std::size_t declared = readLittleEndian32(file.subspan(kSizeOffset, 4));
        result.error = expandBody(file.subspan(kHeaderSize), declared, result.bytes);
    }
    if (result.error != ExpandError::None) result.bytes.clear();
    return result;
}

}  // namespace prv::szdd
