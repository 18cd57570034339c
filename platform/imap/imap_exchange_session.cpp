#include "platform/imap/imap_exchange_session.h"

#include <QEventLoop>
#include <QTimer>

#include <utility>
#include <vector>

#include "core/imap/imap_connection.h"
#include "core/imap/imap_folder_tree.h"
#include "platform/qt/qt_socket.h"

namespace prv {
namespace {

// One IMAP session run to the end of its listing in an event loop of this
// thread.
class ListingRun final : public ImapSessionEvents {
public:
    struct Result {
        ImapEnd end;
        std::vector<ImapFolderInfo> folders;
    };

    static Result run(const ImapProfile& profile, const std::string& password, const ImapExchangeOptions& options,
                      const std::atomic<bool>* interrupted) {
        ListingRun r;
        QEventLoop loop;
        r.loop_ = &loop;
        ImapConnection connection(std::make_unique<QtSocket>(), r, [&options](std::string_view tag, int, std::string_view text) {
            if (options.log) options.log(tag, text);
        });
        connection.open(profile.host, profile.port, TlsPeer{profile.host, {}},
                        {connectionSecurity(profile.security), profile.login, password, true, 0});
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&connection] { connection.abort(); });
        deadline.start(options.timeoutSeconds * 1000);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&connection, interrupted] {
            if (interrupted && *interrupted) connection.abort();
        });
        watch.start(100);
        if (connection.running()) loop.exec();
        return std::move(r.result_);
    }

private:
    std::vector<std::size_t> foldersToCheck(const std::vector<ImapFolderInfo>& folders) override {
        result_.folders = folders;
        return {};
    }
    ImapVerdict message(const ImapMessageFacts&) override { return ImapVerdict::Keep; }
    void folderChecked(std::size_t, std::size_t, const std::vector<std::uint32_t>&,
                       const std::vector<std::uint32_t>&) override {}
    void ended(const ImapEnd& end) override {
        result_.end = end;
        if (loop_) loop_->quit();
    }

    QEventLoop* loop_ = nullptr;
    Result result_;
};

struct Listing {
    std::string storeName;
    std::string storeId;
    std::vector<ImapListedFolder> entries;
    std::vector<std::vector<std::size_t>> children;  // of each entry, by depth
};

class AccountFolder final : public ExchangeFolder {
public:
    AccountFolder(const Listing& listing, std::size_t index) : listing_(listing), index_(index) {}
    std::optional<std::string> name() override {
        const ImapListedFolder& e = listing_.entries[index_];
        return e.displayName.substr(std::min(e.displayName.size(), static_cast<std::size_t>(1 + 3 * e.depth)));
    }
    std::optional<std::string> id() override { return listing_.entries[index_].folderId; }
    std::optional<std::string> storeId() override { return listing_.storeId; }
    std::optional<int> folderCount() override { return static_cast<int>(listing_.children[index_].size()); }
    std::unique_ptr<ExchangeFolder> folder(int j) override {
        const auto& c = listing_.children[index_];
        if (j < 1 || j > static_cast<int>(c.size())) return nullptr;
        return std::make_unique<AccountFolder>(listing_, c[static_cast<std::size_t>(j - 1)]);
    }
    // The check reads messages itself (core/exchange/imap_mailbox_check.h).
    std::unique_ptr<ExchangeMessages> messages() override { return nullptr; }

private:
    const Listing& listing_;
    std::size_t index_;
};

class AccountStore final : public ExchangeStore {
public:
    explicit AccountStore(const Listing& listing) : listing_(listing) {}
    std::optional<std::string> name() override { return listing_.storeName; }
    std::optional<std::string> id() override { return listing_.storeId; }
    std::unique_ptr<ExchangeFolder> rootFolder() override {
        if (listing_.entries.size() < 2) return nullptr;
        return std::make_unique<AccountFolder>(listing_, 1);
    }

private:
    const Listing& listing_;
};

class AccountSession final : public ExchangeSession {
public:
    explicit AccountSession(const ImapExchangeOptions& options) : options_(options) {}

    bool logOn(const std::string& profileName, const std::string& password) override {
        connectionError_.clear();
        user_.clear();
        const auto profiles = readImapProfiles(options_.profilesPath);
        const ImapProfile* profile = findImapProfile(profiles, profileName);
        if (!profile) return false;
        ListingRun::Result result = ListingRun::run(*profile, password, options_, &interrupted_);
        if (result.end.reason == ImapEndReason::Refused) return false;
        if (result.end.reason != ImapEndReason::Done) {
            connectionError_ = imapEndText(result.end);
            return false;
        }
        listing_.storeName = listing_.storeId = imapStoreId(profile->login, profile->host);
        listing_.entries = imapFolderTree(result.folders, listing_.storeName, listing_.storeId);
        // Each entry's children: the entries one level deeper that follow it.
        listing_.children.assign(listing_.entries.size(), {});
        std::vector<std::size_t> open;  // the entry standing at each depth
        for (std::size_t i = 1; i < listing_.entries.size(); ++i) {
            const auto depth = static_cast<std::size_t>(listing_.entries[i].depth);
            open.resize(depth);
            if (depth > 0) listing_.children[open[depth - 1]].push_back(i);
            open.push_back(i);
        }
        user_ = profile->name;
        return true;
    }

    bool logOnChoosingProfile() override {
        if (!options_.chooseProfile) return false;
        user_.clear();
        // Cancelled: nobody logged on. Otherwise the log-on waits for the
        // first question, which may be asked off the window thread.
        chosen_ = options_.chooseProfile();
        return true;
    }

    std::string connectionError() const override { return connectionError_; }
    std::optional<std::string> currentUserName() override {
        if (auto chosen = std::exchange(chosen_, std::nullopt)) {
            if (!logOn(chosen->name, chosen->password)) return std::nullopt;
        }
        return user_;
    }
    std::optional<int> storeCount() override {
        if (user_.empty()) return std::nullopt;
        return 1;
    }
    std::unique_ptr<ExchangeStore> store(int i) override {
        if (i != 1 || user_.empty()) return nullptr;
        return std::make_unique<AccountStore>(listing_);
    }
    ExchangeFolderLookup folder(const std::string& folderId, const std::string& storeId) override {
        if (user_.empty() || storeId != listing_.storeId) return {nullptr, true};
        for (std::size_t i = 1; i < listing_.entries.size(); ++i) {
            if (listing_.entries[i].folder != ImapListedFolder::kNoFolder && listing_.entries[i].folderId == folderId) {
                return {std::make_unique<AccountFolder>(listing_, i), false};
            }
        }
        return {nullptr, true};
    }
    void logOff() override { user_.clear(); }
    void interrupt() override { interrupted_ = true; }

private:
    const ImapExchangeOptions& options_;
    std::atomic<bool> interrupted_{false};
    std::string user_;
    std::string connectionError_;
    std::optional<ImapChosenProfile> chosen_;
    Listing listing_;
};

}  // namespace

std::unique_ptr<ExchangeSession> ImapExchangeSessions::create() { return std::make_unique<AccountSession>(options_); }

ImapLogInTest testImapLogIn(const ImapProfile& profile, const std::string& password, int timeoutSeconds) {
    ImapExchangeOptions options;
    options.timeoutSeconds = timeoutSeconds;
    const ListingRun::Result result = ListingRun::run(profile, password, options, nullptr);
    switch (result.end.reason) {
        case ImapEndReason::Done: return {ImapLogInTest::Done, {}};
        case ImapEndReason::Refused: return {ImapLogInTest::Refused, {}};
        default: return {ImapLogInTest::Failed, imapEndText(result.end)};
    }
}

}  // namespace prv
