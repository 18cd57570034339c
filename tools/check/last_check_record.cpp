/*
 * Turns what a check found into a small line-based text and back, so that a run can start from
 * what the run before it saw. lastCheckOf collects counts and keys, and writeLastCheck makes lines
 * of them; load reads such lines through readLastCheck, and restoreLastCheck puts the result into
 * a model and a header store. Mailboxes are matched by identifier, not by position, so their order
 * may change between runs.
 */
#include "tools/check/last_check_record.h"

#include <charconv>
#include <optional>

#include "core/session/header_store.h"
#include "core/settings/settings_model.h"

namespace prv {
namespace {

// Enough for the largest mailboxes a check lists; a larger file is not ours.
constexpr std::size_t kMaxKeys = 500000;

// The whole text must be a number from 0 up that fits an int: "12" gives 12, while "", "12x" and
// "-1" give nothing.
std::optional<int> count(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

LastCheck lastCheckOf(const SettingsModel& model, const HeaderStore& store, int importantCount) {
    LastCheck last;
    last.importantCount = importantCount;
    for (std::size_t m = 0; m < model.mailboxes.size(); ++m) {
        const MailboxRecord& box = model.mailboxes[m];
        // Without an identifier the next run could not find the mailbox again.
        if (box.sMailboxId.view().empty()) continue;
        LastCheck::Mailbox& seen = last.mailboxes[box.sMailboxId.str()];
        seen.count = box.iMsgCount;
        const int mailbox = static_cast<int>(m);
        for (int k = 0; k < store.countOf(mailbox); ++k) seen.keys.push_back(store.getKey(mailbox, k));
    }
    return last;
}

void restoreLastCheck(const LastCheck& last, SettingsModel& model, HeaderStore& store) {
    for (std::size_t m = 0; m < model.mailboxes.size(); ++m) {
        MailboxRecord& box = model.mailboxes[m];
        const auto seen = last.mailboxes.find(box.sMailboxId.str());
        if (box.sMailboxId.view().empty() || seen == last.mailboxes.end()) continue;
        box.iMsgCount = box.iPrevCount = seen->second.count;
        for (const std::string& key : seen->second.keys) store.append(static_cast<int>(m), "", key);
    }
}

std::string writeLastCheck(const LastCheck& last) {
    std::string text = "important " + std::to_string(last.importantCount) + "\n";
    for (const auto& [id, seen] : last.mailboxes) {
        text += "mailbox " + std::to_string(seen.count) + " " + escapedField(id) + "\n";
        for (const std::string& key : seen.keys) text += "key " + escapedField(key) + "\n";
    }
    return text;
}

LastCheck readLastCheck(std::string_view text) {
    LastCheck last;
    LastCheck::Mailbox* current = nullptr;
    std::size_t keys = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack its line feed; end + 1 would then wrap to 0, remove nothing and
        // loop forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with("key ")) {
            std::optional<std::string> key = unescapedField(line.substr(4));
            // The limit counts the keys of all mailboxes together; keys beyond it are dropped.
            if (current && key && ++keys <= kMaxKeys) current->keys.push_back(std::move(*key));
        } else if (line.starts_with("mailbox ")) {
            const std::string_view rest = line.substr(8);
            const std::size_t blank = rest.find(' ');
            const std::optional<int> n = count(rest.substr(0, blank));
            // Cleared before the line is judged, so that keys below a malformed mailbox line are
            // not added to the mailbox before it.
            current = nullptr;
            if (!n || blank == std::string_view::npos) continue;
            const std::optional<std::string> id = unescapedField(rest.substr(blank + 1));
            if (!id || id->empty()) continue;
            current = &last.mailboxes[*id];
            *current = LastCheck::Mailbox{*n, {}};
        } else if (line.starts_with("important ")) {
            if (const std::optional<int> n = count(line.substr(10))) last.importantCount = *n;
        }
    }
    return last;
}

LastCheck LastCheckFile::load() {
    const std::optional<std::string> text = file_.load();
    return text ? readLastCheck(*text) : LastCheck{};
}

}  // namespace prv
