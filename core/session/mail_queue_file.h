#pragma once
// The mail that waits to be sent, kept between runs so that a reply or a
// notification that could not go yet is not lost when the program ends.
// One line a mail: "<first try>\t<recipient>\t<own header lines>\t<text>",
// the first try a date-time (0: not yet tried), each other field written
// as escapedField does.
#include <string>
#include <string_view>

#include "core/session/kept_file.h"

namespace prv {

struct ReplyQueue;

inline constexpr std::string_view kMailQueueFileName = "mailqueue";

std::string writeMailQueue(const ReplyQueue& queue);
// Appends the mail of the text to the queue, as far as it takes them;
// lines that are not a mail are skipped.
void readMailQueue(std::string_view text, ReplyQueue& queue);

// The queue in the settings directory, private (0600) and written whole.
class MailQueueFile {
public:
    explicit MailQueueFile(const std::string& directory) : file_(directory, kMailQueueFileName) {}
    // A missing or unreadable file adds nothing.
    void load(ReplyQueue& queue);
    // Creates no file while no mail has waited, and leaves an unchanged one
    // alone; false when it failed.
    bool save(const ReplyQueue& queue, std::string* error = nullptr);

private:
    KeptFile file_;
};

}  // namespace prv
