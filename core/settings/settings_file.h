#pragma once
// The byte image of "prvln32.cfg": the mailbox count (one byte), the mailbox
// records in list order, the settings record and a filler byte, every byte
// stored obscured by an amount that depends on its position in the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/records.h"

namespace prv {

// Size of a complete file for that many mailboxes (the filler byte included).
constexpr std::size_t settingsFileSize(std::size_t mailboxCount) {
    return 1 + mailboxCount * sizeof(MailboxRecord) + sizeof(SettingsRecord) + 1;
}

// The plain image; at most the first 255 mailboxes fit the count byte.
std::string settingsFileImage(const SettingsRecord& settings,
                              std::span<const MailboxRecord> mailboxes);

struct SettingsFileContents {
    SettingsRecord settings{};
    std::vector<MailboxRecord> mailboxes;  // run-time counts zeroed
};

// Reads a plain image. Nothing when the image is shorter than its mailbox
// count needs (the filler byte is not needed): such a file is damaged.
std::optional<SettingsFileContents> parseSettingsFileImage(std::string_view plain);

// The amount subtracted from the byte at that file position when writing.
std::uint8_t obscuringAmount(std::size_t position);
void obscure(std::string& image);
void reveal(std::string& image);

}  // namespace prv
