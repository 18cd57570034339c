#include "platform/imap/imap_exchange_session.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/exchange/imap_profiles.h"
#include "core/text/charset_conversion.h"
#include "core/text/header_text.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

// Summaries are fetched this many unread messages ahead of the walk.
constexpr std::size_t kSummaryBatch = 200;

struct FolderNode {
    std::string mailbox;  // the server's name; empty for the root
    std::string name;     // the last level, as a person reads it
    std::string id;
    bool selectable = false;
    std::vector<std::size_t> children;
};

struct FolderTree {
    std::vector<FolderNode> nodes;  // the root first
};

std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// A recipient as the header lines show it: the display name, or the
// address when there is none.
std::string personName(const ImapAddress& a) {
    const std::string name = trimBlanks(decodeHeaderText(a.name));
    return name.empty() ? a.address : name;
}

// The sender as a From line shows it, so that the reject lists and the
// automatic answer have the address.
std::string senderText(const ImapAddress& a) {
    const std::string name = trimBlanks(decodeHeaderText(a.name));
    return name.empty() ? a.address : name + " <" + a.address + ">";
}

}  // namespace


namespace {

class LibraryImapSession;

class ImapMessages final : public ExchangeMessages {
public:
    ImapMessages(ImapClient& client, std::string mailbox, std::vector<ImapFlags> flags)
        : client_(client), mailbox_(std::move(mailbox)), flags_(std::move(flags)) {}

    std::unique_ptr<ExchangeMessage> first() override {
        position_ = 0;
        return at(0);
    }
    std::unique_ptr<ExchangeMessage> next() override { return at(++position_); }
    bool failed() const override { return failed_; }

    const ImapFlags& flagsAt(std::size_t i) const { return flags_[i]; }
    const ImapSummary* summary(std::size_t i);
    std::optional<std::string> text(std::size_t i);
    bool remove(std::size_t i);

private:
    std::unique_ptr<ExchangeMessage> at(std::size_t i);

    ImapClient& client_;
    std::string mailbox_;
    std::vector<ImapFlags> flags_;
    std::size_t position_ = 0;
    std::unordered_map<std::uint32_t, ImapSummary> summaries_;
    bool writable_ = false;
    bool failed_ = false;
};

class ImapMessage final : public ExchangeMessage {
public:
    ImapMessage(ImapMessages& messages, std::size_t index) : messages_(messages), index_(index) {}
    std::optional<bool> unread() override { return !messages_.flagsAt(index_).seen; }
    std::optional<std::string> sender() override {
        const ImapSummary* s = messages_.summary(index_);
        if (!s) return std::nullopt;
        return s->from.empty() ? std::string() : senderText(s->from.front());
    }
    std::optional<std::string> subject() override {
        const ImapSummary* s = messages_.summary(index_);
        if (!s) return std::nullopt;
        return s->subject;
    }
    std::optional<long> size() override {
        const ImapSummary* s = messages_.summary(index_);
        if (!s) return std::nullopt;
        return s->size;
    }
    std::optional<DateTime> timeReceived() override {
        const ImapSummary* s = messages_.summary(index_);
        if (!s) return std::nullopt;
        return s->received;
    }
    std::optional<std::string> text() override { return messages_.text(index_); }
    std::optional<std::string> replyHeader() override {
        const ImapSummary* s = messages_.summary(index_);
        if (!s) return std::nullopt;
        return s->replyHeader;
    }
    std::optional<std::vector<ExchangeRecipient>> recipients() override {
        const ImapSummary* s = messages_.summary(index_);
        if (!s) return std::nullopt;
        std::vector<ExchangeRecipient> out;
        for (const auto& a : s->to) out.push_back({ExchangeRecipient::To, personName(a)});
        for (const auto& a : s->cc) out.push_back({ExchangeRecipient::Cc, personName(a)});
        for (const auto& a : s->bcc) out.push_back({ExchangeRecipient::Bcc, personName(a)});
        return out;
    }
    bool remove() override { return messages_.remove(index_); }

private:
    ImapMessages& messages_;
    std::size_t index_;
};

std::unique_ptr<ExchangeMessage> ImapMessages::at(std::size_t i) {
    if (i >= flags_.size()) return nullptr;
    return std::make_unique<ImapMessage>(*this, i);
}

const ImapSummary* ImapMessages::summary(std::size_t i) {
    const std::uint32_t uid = flags_[i].uid;
    if (auto found = summaries_.find(uid); found != summaries_.end()) return &found->second;
    // What the walk has passed is not needed again.
    summaries_.clear();
    std::vector<std::uint32_t> uids{uid};
    for (std::size_t j = i + 1; j < flags_.size() && uids.size() < kSummaryBatch; ++j) {
        if (!flags_[j].seen) uids.push_back(flags_[j].uid);
    }
    auto fetched = client_.summaries(uids);
    if (!fetched) {
        failed_ = true;
        return nullptr;
    }
    for (ImapSummary& s : *fetched) {
        const std::uint32_t key = s.uid;
        summaries_.emplace(key, std::move(s));
    }
    const auto found = summaries_.find(uid);
    if (found == summaries_.end()) {
        // Gone from the server meanwhile.
        failed_ = true;
        return nullptr;
    }
    return &found->second;
}

std::optional<std::string> ImapMessages::text(std::size_t i) {
    const ImapSummary* s = summary(i);
    if (!s) return std::nullopt;
    if (s->textSection.empty()) return std::string();
    const std::string charset = s->textCharset;
    auto bytes = client_.bodyPart(s->uid, s->textSection, s->textEncoding, kImapTextLimit);
    if (!bytes) {
        failed_ = true;
        return std::nullopt;
    }
    return charsetToUtf8(*bytes, charset);
}

bool ImapMessages::remove(std::size_t i) {
    const std::uint32_t uid = flags_[i].uid;
    if (!writable_) {
        // Opened read-only for the walk; writable from the first delete on.
        if (!client_.open(mailbox_, true)) return false;
        writable_ = true;
    }
    if (client_.hasCapability("UIDPLUS")) return client_.markDeleted(uid) && client_.expungeUid(uid);
    // Without UID EXPUNGE, an EXPUNGE would also remove what another client
    // has marked deleted: only when no other message is marked, and the
    // message is left untouched otherwise.
    const auto now = client_.flags();
    if (!now) return false;
    for (const ImapFlags& f : *now) {
        if (f.deleted && f.uid != uid) return false;
    }
    return client_.markDeleted(uid) && client_.expungeAll();
}

class ImapFolder final : public ExchangeFolder {
public:
    ImapFolder(ImapClient& client, const FolderTree& tree, std::size_t index, std::string storeId)
        : client_(client), tree_(tree), index_(index), storeId_(std::move(storeId)) {}
    std::optional<std::string> name() override { return node().name; }
    std::optional<std::string> id() override { return node().id; }
    std::optional<std::string> storeId() override { return storeId_; }
    std::optional<int> folderCount() override { return static_cast<int>(node().children.size()); }
    std::unique_ptr<ExchangeFolder> folder(int j) override {
        if (j < 1 || j > static_cast<int>(node().children.size())) return nullptr;
        return std::make_unique<ImapFolder>(client_, tree_, node().children[static_cast<std::size_t>(j - 1)],
                                            storeId_);
    }
    std::unique_ptr<ExchangeMessages> messages() override {
        if (!node().selectable) return std::make_unique<ImapMessages>(client_, node().mailbox, std::vector<ImapFlags>{});
        if (!client_.open(node().mailbox, false)) return nullptr;
        auto flags = client_.flags();
        if (!flags) return nullptr;
        // What a client has marked deleted is on its way out: not counted.
        std::erase_if(*flags, [](const ImapFlags& f) { return f.deleted; });
        return std::make_unique<ImapMessages>(client_, node().mailbox, std::move(*flags));
    }

private:
    const FolderNode& node() const { return tree_.nodes[index_]; }

    ImapClient& client_;
    const FolderTree& tree_;
    std::size_t index_;
    std::string storeId_;
};

class ImapStore final : public ExchangeStore {
public:
    ImapStore(LibraryImapSession& session) : session_(session) {}
    std::optional<std::string> name() override;
    std::optional<std::string> id() override;
    std::unique_ptr<ExchangeFolder> rootFolder() override;

private:
    LibraryImapSession& session_;
};

class LibraryImapSession final : public ExchangeSession {
public:
    LibraryImapSession(const ImapExchangeOptions& options, ImapModule& module) : options_(options), module_(module) {}

    bool logOn(const std::string& profileName, const std::string& password) override {
        connectionError_.clear();
        user_.clear();
        const auto profiles = readImapProfiles(options_.profilesPath);
        const ImapProfile* profile = findImapProfile(profiles, profileName);
        if (!profile) return false;
        auto client = module_.newClient(options_.log, options_.timeoutSeconds);
        if (!client) {
            connectionError_ = module_.error();
            return false;
        }
        {
            std::lock_guard lock(clientMutex_);
            client_ = std::move(client);
            if (interrupted_) client_->interrupt();
        }
        if (auto error = client_->connect({profile->host, profile->port, profile->security, options_.trustFile})) {
            connectionError_ = *error;
            return false;
        }
        switch (client_->logIn(profile->login, password)) {
            case ImapClient::LogIn::Done: break;
            case ImapClient::LogIn::Refused: return false;
            case ImapClient::LogIn::Failed: connectionError_ = client_->lastError(); return false;
        }
        profile_ = *profile;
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
        return std::make_unique<ImapStore>(*this);
    }

    ExchangeFolderLookup folder(const std::string& folderId, const std::string& storeId) override {
        if (user_.empty() || storeId != this->storeId()) return {nullptr, true};
        const FolderTree* t = tree();
        if (!t) return {nullptr, true};
        for (std::size_t i = 0; i < t->nodes.size(); ++i) {
            if (t->nodes[i].id == folderId) return {std::make_unique<ImapFolder>(*client_, *t, i, this->storeId()), false};
        }
        return {nullptr, true};
    }

    void logOff() override {
        if (client_ && !user_.empty()) client_->logOut();
        user_.clear();
    }

    void interrupt() override {
        std::lock_guard lock(clientMutex_);
        interrupted_ = true;
        if (client_) client_->interrupt();
    }

    std::string storeName() const { return profile_.login + "@" + profile_.host; }
    std::string storeId() const { return imapStoreId(profile_.login, profile_.host); }
    ImapClient& client() { return *client_; }

    // The account's folders, listed once per session.
    const FolderTree* tree() {
        if (tree_) return &*tree_;
        const auto mailboxes = client_->list();
        if (!mailboxes) return nullptr;
        const bool objectIds = client_->hasCapability("OBJECTID");
        FolderTree t;
        t.nodes.push_back({"", "Mailboxes", "", false, {}});
        std::map<std::string, std::size_t> byName;
        for (const ImapMailbox& m : *mailboxes) {
            // Each level of the name is a node; levels the server does not
            // list stand as folders without messages.
            std::size_t parent = 0;
            std::size_t start = 0;
            while (true) {
                const std::size_t cut = m.delimiter ? m.name.find(m.delimiter, start) : std::string::npos;
                const std::string path = m.name.substr(0, cut);
                auto [it, added] = byName.emplace(path, t.nodes.size());
                if (added) {
                    const std::string level = path.substr(start);
                    t.nodes.push_back({path, imapMailboxDisplayName(level), path, false, {}});
                    t.nodes[parent].children.push_back(it->second);
                }
                parent = it->second;
                if (cut == std::string::npos) break;
                start = cut + 1;
            }
            t.nodes[parent].selectable = m.selectable;
        }
        // Servers list in no particular order: INBOX first, then by name.
        for (FolderNode& node : t.nodes) {
            std::stable_sort(node.children.begin(), node.children.end(), [&t](std::size_t a, std::size_t b) {
                const auto key = [&t](std::size_t i) {
                    const FolderNode& n = t.nodes[i];
                    return std::pair(!equalsNoCase(n.mailbox, "INBOX"), lowerAscii(n.name));
                };
                return key(a) < key(b);
            });
        }
        if (objectIds) {
            for (FolderNode& node : t.nodes) {
                if (!node.selectable) continue;
                const auto opened = client_->open(node.mailbox, false);
                if (!opened) return nullptr;
                if (!opened->mailboxId.empty()) node.id = opened->mailboxId;
            }
        }
        tree_ = std::move(t);
        return &*tree_;
    }

private:
    const ImapExchangeOptions& options_;
    ImapModule& module_;
    std::mutex clientMutex_;
    bool interrupted_ = false;  // guarded by clientMutex_
    std::unique_ptr<ImapClient> client_;
    ImapProfile profile_;
    std::string user_;
    std::string connectionError_;
    std::optional<ImapChosenProfile> chosen_;
    std::optional<FolderTree> tree_;
};

std::optional<std::string> ImapStore::name() { return session_.storeName(); }
std::optional<std::string> ImapStore::id() { return session_.storeId(); }
std::unique_ptr<ExchangeFolder> ImapStore::rootFolder() {
    const FolderTree* t = session_.tree();
    if (!t) return nullptr;
    return std::make_unique<ImapFolder>(session_.client(), *t, 0, session_.storeId());
}

}  // namespace

std::unique_ptr<ExchangeSession> ImapExchangeSessions::create() {
    if (!module_.available()) return nullptr;
    return std::make_unique<LibraryImapSession>(options_, module_);
}

}  // namespace prv
