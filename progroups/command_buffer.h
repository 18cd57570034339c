#pragma once
// The buffer one Program Manager command is formatted into: 256 bytes,
// zero-filled, the command and its terminating zero within it.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace prv::progroups {

inline constexpr std::size_t kCommandBufferSize = 256;

class CommandBuffer {
public:
    CommandBuffer() = default;  // the empty command

    // The formatted command, or nothing when it and its zero would not fit.
    static std::optional<CommandBuffer> format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

    std::string_view command() const { return std::string_view(bytes_.data()); }

private:
    std::array<char, kCommandBufferSize> bytes_{};
};

}  // namespace prv::progroups
