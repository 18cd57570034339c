#include "progroups/command_buffer.h"

#include <cstdarg>
#include <cstdio>

namespace prv::progroups {

std::optional<CommandBuffer> CommandBuffer::format(const char* pattern, ...) {
    CommandBuffer buffer;
    std::va_list arguments;
    va_start(arguments, pattern);
    // vsnprintf never writes past the size it is given and tells the length
    // the whole command would have had.
    const int length = std::vsnprintf(buffer.bytes_.data(), buffer.bytes_.size(), pattern, arguments);
    va_end(arguments);
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.bytes_.size()) return std::nullopt;
    return buffer;
}

}  // namespace prv::progroups
