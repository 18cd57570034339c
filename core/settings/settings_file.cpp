#include "core/settings/settings_file.h"

#include <algorithm>
#include <cstring>

#include "core/settings/settings_model.h"

namespace prv {

std::string settingsFileImage(const SettingsRecord& settings,
                              std::span<const MailboxRecord> mailboxes) {
    const std::size_t count =
        std::min(mailboxes.size(), static_cast<std::size_t>(kMaxStoredMailboxes));
    std::string image(settingsFileSize(count), '\0');
    image[0] = static_cast<char>(count);
    std::size_t at = 1;
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(image.data() + at, &mailboxes[i], sizeof(MailboxRecord));
        at += sizeof(MailboxRecord);
    }
    std::memcpy(image.data() + at, &settings, sizeof(SettingsRecord));
    return image;  // the filler byte stays 0
}

std::optional<SettingsFileContents> parseSettingsFileImage(std::string_view plain) {
    if (plain.empty()) return std::nullopt;
    const std::size_t count = static_cast<std::uint8_t>(plain[0]);
    if (plain.size() < settingsFileSize(count) - 1) return std::nullopt;

    SettingsFileContents contents;
    contents.mailboxes.resize(count);
    std::size_t at = 1;
    for (MailboxRecord& mailbox : contents.mailboxes) {
        std::memcpy(&mailbox, plain.data() + at, sizeof(MailboxRecord));
        mailbox.iMsgCount = 0;
        mailbox.iPrevCount = 0;
        at += sizeof(MailboxRecord);
    }
    std::memcpy(&contents.settings, plain.data() + at, sizeof(SettingsRecord));
    return contents;
}

// (83 + 29 * position) mod 256. The step is odd, so the amount runs through
// all 256 values every 256 bytes and no run of equal bytes (the empty text
// fields) is stored as a run. This keeps the file from being read as plain
// text; it is no protection of the passwords, the file's mode is.
std::uint8_t obscuringAmount(std::size_t position) {
    return static_cast<std::uint8_t>(83 + 29 * position);
}

void obscure(std::string& image) {
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<char>(static_cast<std::uint8_t>(image[i]) - obscuringAmount(i));
    }
}

void reveal(std::string& image) {
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<char>(static_cast<std::uint8_t>(image[i]) + obscuringAmount(i));
    }
}

}  // namespace prv
