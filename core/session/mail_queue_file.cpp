/*
 * Converts the queue of waiting mail to lines of four TAB-separated fields and back, and ties both
 * directions to a KeptFile. Reading is tolerant line by line: a bad line is dropped and the next
 * one still read.
 */
#include "core/session/mail_queue_file.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/session/check_tally.h"

namespace prv {
namespace {

// Gives one field more than there are TABs, empty ones included, so an empty line yields one empty
// field. The views point into the caller's text.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos;) {
        out.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    out.push_back(line);
    return out;
}

std::optional<double> dateTime(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole field, so "12x" is refused. Writing !(value >= 0) also turns
    // away NaN, which value < 0 would let through.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0)) return std::nullopt;
    return value;
}

}  // namespace

std::string writeMailQueue(const ReplyQueue& queue) {
    std::string text;
    for (std::size_t i = 0; i < queue.size() && i < queue.texts.size(); ++i) {
        char when[32];
        std::snprintf(when, sizeof when, "%.6f", queue.firstTriedAt(i));
        text += when;
        text += '\t' + escapedField(queue.recipients[i]) + '\t' + escapedField(queue.headersAt(i)) + '\t' +
                escapedField(queue.texts[i]) + '\n';
    }
    return text;
}

void readMailQueue(std::string_view text, ReplyQueue& queue) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::vector<std::string_view> f = fields(text.substr(0, end));
        // Moves on before any check can skip the line, otherwise a bad line would be read forever.
        // A last line without a line end is still taken.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (f.size() != 4) continue;
        const std::optional<double> firstTried = dateTime(f[0]);
        std::optional<std::string> recipient = unescapedField(f[1]);
        std::optional<std::string> headers = unescapedField(f[2]);
        std::optional<std::string> mail = unescapedField(f[3]);
        if (!firstTried || !recipient || !headers || !mail) continue;
        // The queue refuses what could not be sent, and more than it holds.
        if (queue.add(std::move(*recipient), std::move(*mail), std::move(*headers))) {
            // The mail just added is the last one; a refused mail must not reach this, or the time
            // would go to another mail.
            queue.setFirstTried(queue.size() - 1, *firstTried);
        }
    }
}

void MailQueueFile::load(ReplyQueue& queue) {
    if (const std::optional<std::string> text = file_.load()) readMailQueue(*text, queue);
}

bool MailQueueFile::save(const ReplyQueue& queue, std::string* error) {
    return file_.save(writeMailQueue(queue), error);
}

}  // namespace prv
