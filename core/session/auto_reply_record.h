#pragma once
// The senders answered automatically today, kept between runs so that a
// sender gets one automatic reply a day however often the checker starts.
// One line "<day number> <address>" each; only today's and yesterday's
// entries are read or written, so the file stays small.
#include <map>
#include <string>
#include <string_view>

#include "core/session/kept_file.h"

namespace prv {

class Clock;

inline constexpr std::string_view kAutoReplyRecordFileName = "autoreplies";

// Address (lower case) -> the day number of its last automatic reply.
using AutoRepliedOn = std::map<std::string, long>;

std::string writeAutoReplyRecord(const AutoRepliedOn& repliedOn, long today);
// Lines that are not "<day> <address>" are skipped.
AutoRepliedOn readAutoReplyRecord(std::string_view text, long today);

// The record in the settings directory, private (0600) and written whole.
class AutoReplyRecordFile {
public:
    AutoReplyRecordFile(const std::string& directory, const Clock& clock);
    // A missing or unreadable file is an empty record.
    void load(AutoRepliedOn& repliedOn);
    // Creates no file while nobody has been answered, and leaves an
    // unchanged one alone; false when it failed.
    bool save(const AutoRepliedOn& repliedOn, std::string* error = nullptr);

private:
    long today() const;

    KeptFile file_;
    const Clock& clock_;
};

}  // namespace prv
