#include "core/exchange/exchange_recorder.h"

#include <algorithm>

#include "core/pop3/top_response.h"
#include "core/ports/translator.h"
#include "core/session/message_filters.h"
#include "core/text/header_text.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string joinedBody(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

}  // namespace

ExchangeRecorder::ExchangeRecorder(SessionEnv& env, int mailbox)
    : env_(env), mailbox_(mailbox), titleLine_(env.lines.lastIndex()), previousCount_(record().iMsgCount) {}

MailboxRecord& ExchangeRecorder::record() {
    return env_.model.mailboxes[static_cast<std::size_t>(mailbox_)];
}

std::string ExchangeRecorder::tr(std::string_view english) const { return env_.tr.translate(english); }

ExchangeVerdict ExchangeRecorder::onMessage(const ExchangeMessageInfo& message, bool aborted) {
    const SettingsRecord& s = env_.model.settings;
    const SettingsModel& model = env_.model;
    env_.tally.serverAnswered = true;

    const std::string sizeTag = " " + std::to_string(message.size);
    const std::string to = message.to;
    const std::string subject = decodeHeaderText(message.subject);
    const std::string from = message.sender;
    const std::string date = decodeHeaderText(message.date);
    const auto labelled = [this](std::string_view label, const std::string& value) {
        return tr(label) + ":\t" + asOneLine(value);
    };
    const std::string toLine = labelled("To", to);
    const std::string fromLine = labelled("From", from);
    const std::string subjectLine = labelled("Subject", subject);
    const std::string dateLine = labelled("Date", date);

    ++messageNumber_;
    const int n = messageNumber_;
    const std::string countText = n == 1 ? tr("1 message") : std::to_string(n) + " " + tr("messages");
    env_.lines.post(record().sName.str() + "  ( " + countText + " )", mailboxCode(), titleLine_);

    const std::string toMatch = trimBlanks(asOneLine(to));
    const std::string fromMatch = trimBlanks(asOneLine(from));
    const std::string subjectMatch = trimBlanks(asOneLine(subject));
    if (isImportantMessage(model, fromMatch, toMatch, subjectMatch)) ++env_.tally.importantCount;

    bool rejected = false;
    if (isRejectedMessage(model, fromMatch, toMatch, subjectMatch)) {
        rejected = true;
        // Answered at the raw header's address, unless the message is one
        // that must not be answered (RFC 3834).
        if (s.bAutoRespond) {
            queueAutoReply(env_.replies, repliedMessageOf(readHeaderFields(message.replyHeader)),
                           model.rejectReplyText);
        }
    }

    // Marked by the user in the previous check, if it is still the same message.
    const std::string key = fromLine + dateLine;
    if (n <= previousCount_ && env_.previousStore.getTag(mailbox_, n - 1).starts_with('!') &&
        env_.previousStore.getKey(mailbox_, n - 1) == key) {
        rejected = true;
    }

    env_.currentStore.append(mailbox_, sizeTag, key);
    const bool shown = !rejected || s.bShowDeleted;
    // Positions close up over deleted messages, as the store's entries do.
    const int code = rejected ? mailboxCode() : mailboxCode() + (n - deleted_);
    if (shown) {
        post(" ", mailboxCode());
        if (s.bShowTo && !to.empty()) post(toLine, code);
        if (s.bShowFrom && !from.empty()) post(fromLine, code);
        if (s.bShowDate && !date.empty()) post(dateLine, code);
        if (s.bShowSubject && !subject.empty()) post(subjectLine, code);
        if (s.bShowSize) post(tr("Size") + ":\t" + sizeTag + " bytes", code);
        if (s.iShowLines > 0 && message.body) postBodyLines(joinedBody(*message.body), code);
    }

    if (aborted) return ExchangeVerdict::Stop;
    return rejected ? ExchangeVerdict::Delete : ExchangeVerdict::Continue;
}

void ExchangeRecorder::postBodyLines(const std::string& text, int code) {
    // After the first empty line; a text without one is shown from its top.
    std::size_t start = 0;
    if (text.starts_with(kLineEnd)) {
        start = kLineEnd.size();
    } else if (const std::size_t empty = text.find("\r\n\r\n"); empty != std::string::npos) {
        start = empty + 2 * kLineEnd.size();
    }
    const int wanted = env_.model.settings.iShowLines;
    for (int posted = 0; posted < wanted; ++posted) {
        const std::size_t end = text.find(kLineEnd, start);
        if (end == std::string::npos) break;
        std::string line = text.substr(start, end - start);
        if (line == ".") break;
        post(asOneLine(std::move(line)), code);
        start = end + kLineEnd.size();
    }
}

void ExchangeRecorder::onDeleted(bool removed) {
    const bool showDeleted = env_.model.settings.bShowDeleted;
    if (!removed) {
        // The message stays on the server and in the store.
        if (showDeleted) post(tr("Failed to delete this message!"), mailboxCode());
        return;
    }
    if (showDeleted) post(tr("Message deleted!"), mailboxCode());
    env_.currentStore.remove(mailbox_, messageNumber_ - deleted_ - 1);
    ++deleted_;
    MailboxRecord& mb = record();
    mb.iMsgCount = std::max(0, mb.iMsgCount - 1);
    mb.iPrevCount = std::max(0, mb.iPrevCount - 1);
}

int ExchangeRecorder::removalPending() {
    if (!env_.model.settings.bShowDeleted) return -1;
    post(tr("Deleting message..."), mailboxCode());
    return env_.lines.lastIndex();
}

void ExchangeRecorder::onRemovalConfirmed(int n, bool removed, int line) {
    const auto show = [&](std::string_view text) {
        if (line >= 0) env_.lines.post(tr(text), mailboxCode(), line);
    };
    if (!removed) {
        show("Failed to delete this message!");
        return;
    }
    show("Message deleted!");
    // Messages after n were listed at positions that counted n as still
    // there: the store and their lines close up now.
    const int position = n - 1 - deleted_;
    env_.currentStore.remove(mailbox_, position);
    env_.lines.messagesRemoved(mailbox_, {position});
    ++deleted_;
    MailboxRecord& mb = record();
    mb.iMsgCount = std::max(0, mb.iMsgCount - 1);
    mb.iPrevCount = std::max(0, mb.iPrevCount - 1);
}

bool ExchangeRecorder::onEnd(int total, bool aborted) {
    MailboxRecord& mb = record();
    mb.iMsgCount = total;
    if (mb.iMsgCount != mb.iPrevCount && mb.iMsgCount > 0) env_.tally.newMail = true;
    mb.iPrevCount = total;
    // The check's total leaves out what was deleted; it never drops below
    // what the other mailboxes brought.
    env_.tally.totalCount += std::max(0, total - deleted_);
    const std::string countText = total == 0   ? tr("Empty")
                                  : total == 1 ? tr("1 message")
                                               : std::to_string(total) + " " + tr("messages");
    env_.lines.post(mb.sName.str() + "  ( " + countText + " )", mailboxCode(), titleLine_);
    return aborted;
}

}  // namespace prv
