#pragma once
// The senders answered automatically today, kept between runs so that a
// sender gets one automatic reply a day however often the checker starts.
// One line "<day number> <address>" each; only today's and yesterday's
// entries are read or written, so the file stays small.
#include <map>
#include <string>
#include <string_view>

namespace prv {

inline constexpr std::string_view kAutoReplyRecordFileName = "autoreplies";

// Address (lower case) -> the day number of its last automatic reply.
using AutoRepliedOn = std::map<std::string, long>;

std::string writeAutoReplyRecord(const AutoRepliedOn& repliedOn, long today);
// Lines that are not "<day> <address>" are skipped.
AutoRepliedOn readAutoReplyRecord(std::string_view text, long today);

}  // namespace prv
