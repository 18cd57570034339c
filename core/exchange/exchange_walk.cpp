/*
 * Walks the ticked folders of a session one after another and passes each unread message to the
 * handler. The handler's verdict steers the walk: go on, remove the message at once, or stop. The
 * first failure or stop ends everything, and onEnd is then not called; otherwise it gets the sum
 * of the folders' counts and may still turn the result into Stopped. onMessage and onEnd must be
 * set, while onDeleted and onFolderOpened may be empty.
 */
#include "core/exchange/exchange_walk.h"

namespace prv {
namespace {

void appendName(std::string& list, const std::string& name) {
    if (!list.empty()) list += ';';
    list += name;
}

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final line end adds no empty line: "a\r\n" gives "a" alone, while "a\n\nb" gives "a", ""
    // and "b".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        std::size_t stop = end;
        // The first test keeps an empty line from looking at a character before its own start.
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

// Reads what the handler needs; nothing when the message cannot be read.
std::optional<ExchangeMessageInfo> readMessage(ExchangeMessage& message, bool withBody) {
    ExchangeMessageInfo info;
    const auto sender = message.sender();
    const auto subject = message.subject();
    const auto size = message.size();
    const auto received = message.timeReceived();
    const auto recipients = message.recipients();
    const auto replyHeader = message.replyHeader();
    // One unreadable field is enough to give up the message, and walkFolder() then fails the whole
    // walk.
    if (!sender || !subject || !size || !received || !recipients || !replyHeader) return std::nullopt;
    info.replyHeader = *replyHeader;
    info.sender = *sender;
    info.subject = *subject;
    info.size = *size;
    info.date = formatReceivedTime(*received);
    std::string cc;
    std::string bcc;
    for (const ExchangeRecipient& r : *recipients) {
        if (r.type == ExchangeRecipient::To) appendName(info.to, r.name);
        if (r.type == ExchangeRecipient::Cc) appendName(cc, r.name);
        if (r.type == ExchangeRecipient::Bcc) appendName(bcc, r.name);
    }
    if (withBody) {
        const auto text = message.text();
        if (!text) return std::nullopt;
        std::vector<std::string> body = textLines(*text);
        if (!bcc.empty()) body.insert(body.begin(), "BCC: " + bcc);
        // Inserted after the BCC line but also at the top, so "BC: " ends up above "BCC: ".
        if (!cc.empty()) body.insert(body.begin(), "BC: " + cc);
        info.body = std::move(body);
    }
    return info;
}

// The folder's unread count, or the walk's end.
ExchangeWalkResult walkFolder(ExchangeFolder& folder, bool withBody, const ExchangeWalkHandler& handler) {
    ExchangeWalkResult result;
    auto messages = folder.messages();
    if (!messages) return {ExchangeWalkResult::Failed, 0};
    // The next message is fetched first, so that deleting the current one
    // does not disturb the walk.
    for (auto current = messages->first(); current;) {
        auto next = messages->next();
        const auto unread = current->unread();
        if (!unread) return {ExchangeWalkResult::Failed, 0};
        if (*unread) {
            // Counted before the verdict, so a message deleted below still belongs to the total.
            ++result.count;
            auto info = readMessage(*current, withBody);
            if (!info) return {ExchangeWalkResult::Failed, 0};
            const ExchangeVerdict verdict = handler.onMessage(std::move(*info));
            if (verdict == ExchangeVerdict::Stop) return {ExchangeWalkResult::Stopped, 0};
            if (verdict == ExchangeVerdict::Delete) {
                const bool removed = current->remove();
                if (handler.onDeleted) handler.onDeleted(removed);
            }
        }
        current = std::move(next);
    }
    // A null message means either the end or a failure, so the loop's end alone does not prove
    // that the folder was read through.
    if (messages->failed()) return {ExchangeWalkResult::Failed, 0};
    return result;
}

}  // namespace

ExchangeWalkResult walkSelectedFolders(ExchangeSession& session, const std::vector<FolderInfo>& selection,
                                       bool withBody, const ExchangeWalkHandler& handler) {
    int sum = 0;
    for (const FolderInfo& entry : selection) {
        if (entry.folderFlag != 1 || entry.checked != 1) continue;
        ExchangeFolderLookup lookup = session.folder(entry.folderId, entry.storeId);
        if (lookup.failed) return {ExchangeWalkResult::Failed, 0};
        // No folder and no failure: the entry adds nothing to the sum and the walk goes on.
        if (!lookup.folder) continue;
        if (handler.onFolderOpened) handler.onFolderOpened();
        const ExchangeWalkResult folder = walkFolder(*lookup.folder, withBody, handler);
        if (folder.outcome != ExchangeWalkResult::Counted) return folder;
        sum += folder.count;
    }
    if (handler.onEnd(sum)) return {ExchangeWalkResult::Stopped, 0};
    return {ExchangeWalkResult::Counted, sum};
}

std::string formatReceivedTime(DateTime time) {
    return formatShortDate(time) + " " + formatHourMinuteSecond(time);
}

}  // namespace prv
