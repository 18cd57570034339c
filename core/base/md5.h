#pragma once
// MD5 (RFC 1321), for the APOP log-in only: the check needs no crypto
// library for a digest a server asks of it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace prv {

class Md5 {
public:
    Md5();
    void update(std::string_view bytes);
    // The digest of everything given; the object is spent afterwards.
    std::array<std::uint8_t, 16> finish();

private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 4> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::uint64_t length_ = 0;  // bytes given so far
};

// The digest as 32 lower-case hex digits.
std::string md5Hex(std::string_view bytes);

}  // namespace prv
