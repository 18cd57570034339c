/*
 * Converts the map of answered senders to text lines and back, and keeps that text in a file.
 * Writing and reading apply the same two tests, on the day and on the address, so an entry that
 * one would refuse never gets past the other. AutoReplyRecordFile supplies the current day from
 * its clock.
 */
#include "core/session/auto_reply_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/ports/clock.h"

namespace prv {
namespace {

// Enough for every sender of a busy day; a larger file is not ours.
constexpr std::size_t kMaxEntries = 10000;

// A day in the future is not kept either: when today is 45000, only 44999 and 45000 pass.
bool isKept(long day, long today) { return day == today || day == today - 1; }

bool isPlainAddress(std::string_view address) {
    if (address.empty() || address.size() > 320) return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        // A blank or line break would upset the line format, and a capital letter would miss the
        // map's lower-case keys.
        if (u <= ' ' || u == 0x7F || (c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

}  // namespace

std::string writeAutoReplyRecord(const AutoRepliedOn& repliedOn, long today) {
    std::string text;
    std::size_t written = 0;
    for (const auto& [address, day] : repliedOn) {
        // The counter comes last in the condition, so entries refused by the other tests do not
        // use up the limit.
        if (!isKept(day, today) || !isPlainAddress(address) || ++written > kMaxEntries) continue;
        text += std::to_string(day) + ' ' + address + '\n';
    }
    return text;
}

AutoRepliedOn readAutoReplyRecord(std::string_view text, long today) {
    AutoRepliedOn out;
    while (!text.empty() && out.size() < kMaxEntries) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without a line break takes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        long day = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + blank, day);
        const std::string_view address = line.substr(blank + 1);
        if (error != std::errc() || rest != line.data() + blank || !isKept(day, today) ||
            !isPlainAddress(address)) {
            continue;
        }
        // A new address starts at 0; for a repeated one the later day wins.
        long& kept = out[std::string(address)];
        kept = std::max(kept, day);
    }
    return out;
}

AutoReplyRecordFile::AutoReplyRecordFile(const std::string& directory, const Clock& clock)
    : file_(directory, kAutoReplyRecordFileName), clock_(clock) {}

void AutoReplyRecordFile::load(AutoRepliedOn& repliedOn) {
    // Without a text the caller's map stays as it was; otherwise it is replaced, not merged.
    if (const std::optional<std::string> text = file_.load()) repliedOn = readAutoReplyRecord(*text, today());
}

bool AutoReplyRecordFile::save(const AutoRepliedOn& repliedOn, std::string* error) {
    return file_.save(writeAutoReplyRecord(repliedOn, today()), error);
}

long AutoReplyRecordFile::today() const { return static_cast<long>(std::floor(clock_.now())); }

}  // namespace prv
