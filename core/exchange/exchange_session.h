#pragma once
// A session with the Exchange message stores, as the check, the folder
// listing and the mailbox editor use it. Every read may fail; a failure is an
// empty value.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/date_time.h"

namespace prv {

struct ExchangeRecipient {
    enum Type { To = 1, Cc = 2, Bcc = 3 };
    int type = To;
    std::string name;
};

class ExchangeMessage {
public:
    virtual ~ExchangeMessage() = default;
    virtual std::optional<bool> unread() = 0;
    virtual std::optional<std::string> sender() = 0;
    virtual std::optional<std::string> subject() = 0;
    virtual std::optional<long> size() = 0;
    virtual std::optional<DateTime> timeReceived() = 0;
    // The plain-text body.
    virtual std::optional<std::string> text() = 0;
    // The raw header fields (CR LF lines) an automatic reply is decided from:
    // From, Reply-To, Return-Path, Message-ID, References, Auto-Submitted,
    // Precedence, List-Id, List-Unsubscribe; those the message has.
    virtual std::optional<std::string> replyHeader() = 0;
    virtual std::optional<std::vector<ExchangeRecipient>> recipients() = 0;
    // Removes the message from the server; false when the server refused.
    virtual bool remove() = 0;
};

// A folder's messages, walked once from the first.
class ExchangeMessages {
public:
    virtual ~ExchangeMessages() = default;
    // Null ends the walk. A failure ends it too and is told by failed().
    virtual std::unique_ptr<ExchangeMessage> first() = 0;
    virtual std::unique_ptr<ExchangeMessage> next() = 0;
    virtual bool failed() const = 0;
};

class ExchangeFolder {
public:
    virtual ~ExchangeFolder() = default;
    virtual std::optional<std::string> name() = 0;
    virtual std::optional<std::string> id() = 0;
    virtual std::optional<std::string> storeId() = 0;
    virtual std::optional<int> folderCount() = 0;
    // Subfolder j, counted from 1; null when it cannot be read.
    virtual std::unique_ptr<ExchangeFolder> folder(int j) = 0;
    // Null when the folder cannot be opened.
    virtual std::unique_ptr<ExchangeMessages> messages() = 0;
};

class ExchangeStore {
public:
    virtual ~ExchangeStore() = default;
    virtual std::optional<std::string> name() = 0;
    virtual std::optional<std::string> id() = 0;
    virtual std::unique_ptr<ExchangeFolder> rootFolder() = 0;
};

// What GetFolder gives: a folder, nothing, or a failure (the folder has gone
// from the server, or the session broke).
struct ExchangeFolderLookup {
    std::unique_ptr<ExchangeFolder> folder;
    bool failed = false;
};

class ExchangeSession {
public:
    virtual ~ExchangeSession() = default;
    // Logs on with a named profile, without asking the user.
    virtual bool logOn(const std::string& profile, const std::string& password) = 0;
    // Logs on letting the user choose the profile.
    virtual bool logOnChoosingProfile() = 0;
    // After a failed log-on: why, when the server was not reached at all (the
    // profile and password were then never tried); empty otherwise.
    virtual std::string connectionError() const { return {}; }
    // The logged-on user's name; empty when nobody is logged on.
    virtual std::optional<std::string> currentUserName() = 0;
    virtual std::optional<int> storeCount() = 0;
    // Store i, counted from 1; null when the slot is empty or unreadable.
    virtual std::unique_ptr<ExchangeStore> store(int i) = 0;
    virtual ExchangeFolderLookup folder(const std::string& folderId, const std::string& storeId) = 0;
    virtual void logOff() = 0;
    // From another thread: whatever the session waits for now fails at once,
    // and so does everything after.
    virtual void interrupt() {}
};

// Makes sessions; null when no Exchange session can be created on this
// system. create() may be called from a worker thread.
class ExchangeSessions {
public:
    virtual ~ExchangeSessions() = default;
    virtual std::unique_ptr<ExchangeSession> create() = 0;
};

// A build without Exchange sessions: creating one always fails.
class NoExchangeSessions final : public ExchangeSessions {
public:
    std::unique_ptr<ExchangeSession> create() override { return nullptr; }
};

}  // namespace prv
