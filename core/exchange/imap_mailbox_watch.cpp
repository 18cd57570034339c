#include "core/exchange/imap_mailbox_watch.h"

#include "core/exchange/folder_selection.h"
#include "core/exchange/imap_profiles.h"

namespace prv {

ImapMailboxWatch::ImapMailboxWatch(SocketMaker makeSocket, EventLoop& loop, std::string dataDir,
                                   std::string profilesPath, int renewMilliseconds, ImapConnection::Log log)
    : makeSocket_(std::move(makeSocket)),
      loop_(loop),
      dataDir_(std::move(dataDir)),
      profilesPath_(std::move(profilesPath)),
      renewMilliseconds_(renewMilliseconds),
      log_(std::move(log)) {}

ImapMailboxWatch::~ImapMailboxWatch() = default;

bool ImapMailboxWatch::start(const SettingsModel& model, int mailbox, Callbacks callbacks) {
    if (mailbox < 0 || static_cast<std::size_t>(mailbox) >= model.mailboxes.size()) return false;
    const MailboxRecord& box = model.mailboxes[static_cast<std::size_t>(mailbox)];
    const auto profiles = readImapProfiles(profilesPath_);
    const ImapProfile* profile = findImapProfile(profiles, box.sUser.view());
    if (!profile) return false;
    selection_.clear();
    for (const FolderInfo& f : readFolderSelection(dataDir_, box.sMailboxId.view())) {
        if (f.folderFlag == 1 && f.checked == 1) selection_.push_back({f.folderId, f.storeId});
    }
    if (selection_.empty()) return false;
    storeId_ = imapStoreId(profile->login, profile->host);
    callbacks_ = std::move(callbacks);
    watching_ = false;
    ++*generation_;
    const MailboxSecurity stored = model.security.forMailbox(box.sMailboxId.view());
    const TlsPeer peer{profile->host, acceptedFingerprint(stored.acceptedCertificate, stored.certificateServer,
                                                         HostPort{profile->host, profile->port})};
    connection_ = std::make_unique<ImapConnection>(makeSocket_(), static_cast<ImapSessionEvents&>(*this), log_);
    connection_->open(profile->host, profile->port, peer,
                      {connectionSecurity(profile->security), profile->login, box.sPass.str(), false, 0, true});
    return true;
}

void ImapMailboxWatch::stop() {
    if (connection_ && connection_->running()) connection_->stopIdle();
}

std::vector<std::size_t> ImapMailboxWatch::foldersToCheck(const std::vector<ImapFolderInfo>& folders) {
    const ImapFoldersToCheck found = imapFoldersToCheck(folders, selection_, storeId_);
    for (std::size_t i : found.folders) {
        if (folders[i].name == "INBOX") return {i};
    }
    if (found.folders.empty()) return {};
    return {found.folders.front()};
}

void ImapMailboxWatch::idling() {
    watching_ = true;
    // The one timer of a watch: the renewal, long before the server gives up.
    const int due = ++*generation_;
    loop_.postDelayed(renewMilliseconds_, [this, due, generation = std::weak_ptr<int>(generation_)] {
        const auto current = generation.lock();
        if (!current || *current != due || !connection_) return;
        watching_ = false;
        connection_->renewIdle();
    });
}

void ImapMailboxWatch::newMail(std::size_t) {
    if (callbacks_.newMail) callbacks_.newMail();
}

void ImapMailboxWatch::ended(const ImapEnd& end) {
    watching_ = false;
    ++*generation_;
    // The connection goes once its event is over.
    loop_.post([gone = std::shared_ptr<ImapConnection>(std::move(connection_))] {});
    if (callbacks_.ended) callbacks_.ended(end);
}

}  // namespace prv
