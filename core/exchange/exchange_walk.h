#pragma once
// The walk over an Exchange mailbox's selected folders: every unread message
// is read and handed to the handler, which may ask for it to be deleted or
// for the walk to stop. Runs where the session may block.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/exchange/exchange_session.h"
#include "core/exchange/folder_selection.h"

namespace prv {

// One unread message as the handler sees it.
struct ExchangeMessageInfo {
    std::string subject;
    std::string sender;
    std::string to;    // the To names joined by ";"
    std::string date;  // the received time, date and time of day
    long size = 0;
    std::string replyHeader;  // raw header fields, as ExchangeMessage gives them
    // The body's lines, present only when body lines are wanted: "BC: " and
    // "BCC: " lines for Cc and Bcc names above the text's lines.
    std::optional<std::vector<std::string>> body;
};

enum class ExchangeVerdict { Continue, Delete, Stop };

struct ExchangeWalkHandler {
    // Once per unread message.
    std::function<ExchangeVerdict(ExchangeMessageInfo)> onMessage;
    // After a Delete verdict: whether the server removed the message.
    std::function<void(bool removed)> onDeleted;
    // A selected folder was opened.
    std::function<void()> onFolderOpened;
    // Once at the end with the sum of the folders' unread counts; true stops.
    std::function<bool(int total)> onEnd;
};

struct ExchangeWalkResult {
    enum Outcome { Counted, Stopped, Failed };
    Outcome outcome = Counted;
    int count = 0;
};

// Opens each entry with folder flag 1 and checked 1, in file order, and walks
// its messages. A folder the session says nothing about is skipped; one it
// fails to find or read fails the walk.
ExchangeWalkResult walkSelectedFolders(ExchangeSession& session, const std::vector<FolderInfo>& selection,
                                       bool withBody, const ExchangeWalkHandler& handler);

// The received time as the header lines show it, the short date and the long
// time: "yy-mm-dd hh:mm:ss".
std::string formatReceivedTime(DateTime time);

}  // namespace prv
