#pragma once
// A session with the Exchange message stores, as the folder listing and the
// mailbox editor use it. Every read may fail; a failure is an empty value.
#include <memory>
#include <optional>
#include <string>

namespace prv {

class ExchangeFolder {
public:
    virtual ~ExchangeFolder() = default;
    virtual std::optional<std::string> name() = 0;
    virtual std::optional<std::string> id() = 0;
    virtual std::optional<std::string> storeId() = 0;
    virtual std::optional<int> folderCount() = 0;
    // Subfolder j, counted from 1; null when it cannot be read.
    virtual std::unique_ptr<ExchangeFolder> folder(int j) = 0;
};

class ExchangeStore {
public:
    virtual ~ExchangeStore() = default;
    virtual std::optional<std::string> name() = 0;
    virtual std::optional<std::string> id() = 0;
    virtual std::unique_ptr<ExchangeFolder> rootFolder() = 0;
};

class ExchangeSession {
public:
    virtual ~ExchangeSession() = default;
    // Logs on with a named profile, without asking the user.
    virtual bool logOn(const std::string& profile, const std::string& password) = 0;
    // Logs on letting the user choose the profile.
    virtual bool logOnChoosingProfile() = 0;
    // The logged-on user's name; empty when nobody is logged on.
    virtual std::optional<std::string> currentUserName() = 0;
    virtual std::optional<int> storeCount() = 0;
    // Store i, counted from 1; null when the slot is empty or unreadable.
    virtual std::unique_ptr<ExchangeStore> store(int i) = 0;
    virtual void logOff() = 0;
};

// Makes sessions; null when no Exchange session can be created on this
// system.
class ExchangeSessions {
public:
    virtual ~ExchangeSessions() = default;
    virtual std::unique_ptr<ExchangeSession> create() = 0;
};

// This build has no Exchange session yet: creating one always fails.
class NoExchangeSessions final : public ExchangeSessions {
public:
    std::unique_ptr<ExchangeSession> create() override { return nullptr; }
};

}  // namespace prv
