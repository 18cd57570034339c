#include "core/session/auto_reply_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/ports/clock.h"
#include "core/settings/file_io.h"

namespace prv {
namespace {

// Enough for every sender of a busy day; a larger file is not ours.
constexpr std::size_t kMaxEntries = 10000;

bool isKept(long day, long today) { return day == today || day == today - 1; }

bool isPlainAddress(std::string_view address) {
    if (address.empty() || address.size() > 320) return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F || (c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

}  // namespace

std::string writeAutoReplyRecord(const AutoRepliedOn& repliedOn, long today) {
    std::string text;
    std::size_t written = 0;
    for (const auto& [address, day] : repliedOn) {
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
        long& kept = out[std::string(address)];
        kept = std::max(kept, day);
    }
    return out;
}

AutoReplyRecordFile::AutoReplyRecordFile(const std::string& directory, const Clock& clock)
    : path_((std::filesystem::path(directory) / kAutoReplyRecordFileName).string()), clock_(clock) {
    removeStaleTemporaryFiles(directory, {kAutoReplyRecordFileName});
}

void AutoReplyRecordFile::load(AutoRepliedOn& repliedOn) {
    const FileReadResult file = readWholeFile(path_);
    existed_ = file.status != FileReadResult::Status::Missing;
    if (file.status == FileReadResult::Status::Read) {
        repliedOn = readAutoReplyRecord(file.bytes, today());
        written_ = file.bytes;
    }
}

bool AutoReplyRecordFile::save(const AutoRepliedOn& repliedOn, std::string* error) {
    if (repliedOn.empty() && !existed_) return true;
    std::string text = writeAutoReplyRecord(repliedOn, today());
    if (existed_ && text == written_) return true;
    const FileWriteResult written = writeFileAtomically(path_, text);
    if (!written.ok) {
        if (error) *error = path_ + ": " + written.error;
        return false;
    }
    existed_ = true;
    written_ = std::move(text);
    return true;
}

long AutoReplyRecordFile::today() const { return static_cast<long>(std::floor(clock_.now())); }

}  // namespace prv
