/*
 * Translates between the Exchange checks and the message recorder: a message's fields become the
 * facts it records, and its verdict becomes the one the check acts on. The constructor begins the
 * recording, so it comes before any message. A Delete verdict is followed by the server's answer,
 * either at once through onDeleted() or later under the number from removalPending().
 */
#include "core/exchange/exchange_recorder.h"

#include "core/pop3/top_response.h"

namespace prv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Data over code: how an Exchange mailbox's messages show.
RecordingRules exchangeRules() {
    RecordingRules rules;
    rules.shown = RecordingRules::Shown::WhenNotEmpty;
    rules.countAsItGoes = true;
    return rules;
}

}  // namespace

std::vector<std::string> firstBodyLines(const std::vector<std::string>& body, int wanted) {
    std::string text;
    for (const std::string& line : body) text.append(line).append(kLineEnd);
    // After the first empty line; a text without one is shown from its top.
    std::size_t start = 0;
    // A leading line end is itself the empty line; the search below would miss it, as it needs two
    // line ends in a row.
    if (text.starts_with(kLineEnd)) {
        start = kLineEnd.size();
    } else if (const std::size_t empty = text.find("\r\n\r\n"); empty != std::string::npos) {
        // For "A: b\r\n\r\nHi\r\n" the match is at 4 and start becomes 8, the "H".
        start = empty + 2 * kLineEnd.size();
    }
    std::vector<std::string> lines;
    for (int taken = 0; taken < wanted; ++taken) {
        const std::size_t end = text.find(kLineEnd, start);
        if (end == std::string::npos) break;
        std::string line = text.substr(start, end - start);
        if (line == ".") break;
        lines.push_back(std::move(line));
        start = end + kLineEnd.size();
    }
    return lines;
}

ExchangeRecorder::ExchangeRecorder(SessionEnv& env, int mailbox) : env_(env) {
    recorder_.begin(env, mailbox, exchangeRules());
}

ExchangeVerdict ExchangeRecorder::onMessage(const ExchangeMessageInfo& message, bool aborted) {
    env_.tally.serverAnswered = true;
    // Comes before record(), so that this message is already judged as part of a stopped check.
    if (aborted) recorder_.stop();
    MessageFacts facts;
    facts.to = {message.to, false};
    facts.from = {message.sender, false};
    facts.date = {message.date, true};
    facts.subject = {message.subject, true};
    facts.tag = " " + std::to_string(message.size);
    const int wanted = env_.model.settings.iShowLines;
    if (wanted > 0 && message.body) facts.bodyLines = firstBodyLines(*message.body, wanted);
    facts.replied = repliedMessageOf(readHeaderFields(message.replyHeader));
    switch (recorder_.record(facts)) {
        case MessageVerdict::Keep: return ExchangeVerdict::Continue;
        case MessageVerdict::Delete: return ExchangeVerdict::Delete;
        case MessageVerdict::Stop: return ExchangeVerdict::Stop;
    }
    return ExchangeVerdict::Continue;
}

// Asks for the number now, so it must be called before another message is recorded.
void ExchangeRecorder::onDeleted(bool removed) { onRemovalConfirmed(removalPending(), removed); }

int ExchangeRecorder::removalPending() { return recorder_.removing(); }

void ExchangeRecorder::onRemovalConfirmed(int removal, bool removed) {
    if (removed) {
        recorder_.removed({removal});
    } else {
        recorder_.removalRefused(removal);
    }
}

bool ExchangeRecorder::onEnd(int total, bool aborted) {
    recorder_.countIs(total);
    return aborted;
}

}  // namespace prv
