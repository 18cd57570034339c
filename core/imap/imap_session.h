#pragma once
// The conversation with one IMAP server for an Exchange mailbox: it is handed
// the server's bytes and answers through its channel, one step per whole
// response. The subset it speaks (RFC 9051, and RFC 3501 for IMAP4rev1):
//
//   greeting (OK, PREAUTH, BYE) and CAPABILITY, also from [CAPABILITY] codes
//   STARTTLS                   the capabilities are asked again once TLS is up
//   AUTHENTICATE PLAIN         RFC 4616; the initial response on the command
//                              line with SASL-IR (RFC 4959); else LOGIN
//   LIST "" "*"                with RETURN (STATUS (UNSEEN MAILBOXID)) when
//                              LIST-STATUS (RFC 5819) is offered
//   STATUS (MAILBOXID)         RFC 8474, for each folder when OBJECTID is
//                              offered without LIST-STATUS, or when the
//                              listing's ids are not well formed
//   EXAMINE, UID SEARCH UNSEEN UNDELETED
//   UID FETCH                  UID RFC822.SIZE INTERNALDATE, the header fields
//                              a message's lines and filters need, and the
//                              first bytes of its text, all with BODY.PEEK
//   SELECT, UID STORE +FLAGS.SILENT (\Deleted), and UID EXPUNGE (RFC 4315);
//                              without UIDPLUS, EXPUNGE only when no other
//                              message of the folder is marked \Deleted
//   IDLE                       RFC 2177, in place of the walk when asked for:
//                              the first folder chosen is opened and watched,
//                              DONE and IDLE again when the owner renews it
//   LOGOUT
//
// Commands go out ahead of their answers where one does not depend on
// another: EXAMINE with its SEARCH, every FETCH of a folder, every STATUS.
// So a folder costs two round trips (one when headers are not wanted, none
// when LIST-STATUS says it has nothing unseen), and removing messages one or
// two more.
//
// Everything the server sends is bounded (imap_response_reader.h): a line,
// a literal, a response, the depth of a list, the untagged responses to one
// command, the folders, a folder name. Nothing is parsed by recursion.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/imap/imap_capabilities.h"
#include "core/imap/imap_command.h"
#include "core/imap/imap_response.h"
#include "core/imap/imap_response_reader.h"
#include "core/ports/tls.h"
#include "core/session/session_channel.h"
#include "core/settings/connection_security.h"

namespace prv {

// A longer folder name is left out of the listing.
inline constexpr std::size_t kMaxImapFolderName = 1024;

struct ImapFolderInfo {
    std::string name;        // as the server spells it (modified UTF-7)
    char delimiter = 0;      // of the hierarchy; 0 for a flat name
    bool selectable = true;  // not \Noselect or \NonExistent
    std::string mailboxId;   // RFC 8474 MAILBOXID; empty when none was given
    std::string specialUse;  // RFC 6154 attribute such as "\Sent"; empty for none
    long long unseen = -1;   // from LIST-STATUS; -1 when not known
};

// The plain facts of one unseen message.
struct ImapMessageFacts {
    std::size_t folder = 0;         // index in the listing
    std::uint32_t uid = 0;
    std::uint32_t uidValidity = 0;  // of the folder; 0 when not given
    std::uint64_t size = 0;         // RFC822.SIZE
    std::string internalDate;       // "17-Jul-1996 02:44:25 -0700"
    std::string header;             // the header fields asked for, CR LF lines
    std::string textStart;          // the first bytes of the body; empty when not asked
};

enum class ImapVerdict { Keep, Remove, Stop };

enum class ImapEndReason {
    Done,
    Stopped,           // the owner asked to stop the walk
    Unavailable,       // the greeting was BYE
    IdleUnavailable,   // watching was asked for and the server offers no IDLE
    Refused,           // the log-in was refused
    TlsUnavailable,    // TLS was required and the server does not offer or refused it
    TlsFailed,         // the handshake failed or the certificate is not trusted
    FolderFailed,      // a folder to check cannot be opened (gone from the server)
    CommandFailed,     // the server refused a command the check cannot go without
    TooLong,           // a response passed a bound
    ProtocolError,     // a response the session cannot read, or out of turn
    Closed,            // the server closed the connection before the end
    ConnectionFailed,  // the socket failed (refused, reset, no route); its words as the response
    Aborted,           // the owner ended it (time-out or abort)
};

struct ImapEnd {
    ImapEndReason reason = ImapEndReason::Done;
    std::string response;  // the server's line (without its tag) that ended it, if any
    std::size_t folder = 0;  // with FolderFailed
    CertificateReport certificate;  // with TlsFailed
};

class ImapSessionEvents {
public:
    virtual ~ImapSessionEvents() = default;
    // The server greeted (OK or PREAUTH): it answered, whatever follows.
    virtual void greeted() {}
    // The listing is complete: the folders to check, as indices in it and in
    // the order to check them. None: the session logs out.
    virtual std::vector<std::size_t> foldersToCheck(const std::vector<ImapFolderInfo>& folders) = 0;
    virtual ImapVerdict message(const ImapMessageFacts& facts) = 0;
    // A folder is done: its unseen messages (all of them, also those
    // removed), and of those to remove the ones the server removed and the
    // ones it kept.
    virtual void folderChecked(std::size_t folder, std::size_t unseen, const std::vector<std::uint32_t>& removed,
                               const std::vector<std::uint32_t>& kept) = 0;
    // The session is over; nothing follows.
    virtual void ended(const ImapEnd& end) = 0;
    // Watching (IDLE): the server listens for changes now, and one came
    // that added messages to the folder watched.
    virtual void idling() {}
    virtual void newMail(std::size_t /*folder*/) {}
};

struct ImapSessionOptions {
    // Tls: the channel connected over TLS before the greeting. StartTls:
    // STARTTLS is required. Automatic: STARTTLS when offered. None: never.
    ConnectionSecurity security = ConnectionSecurity::StartTls;
    std::string user;
    std::string password;
    bool fetchHeaders = true;    // false: only the unseen messages are counted
    std::size_t textBytes = 0;   // of each message's body; 0 for none
    // Watch the first folder chosen with IDLE instead of checking: the
    // session stays until renewIdle, stopIdle or the server ends it.
    bool idle = false;
};

class ImapSession {
public:
    ImapSession(SessionChannel& channel, ImapSessionEvents& events, ImapLimits limits = {})
        : channel_(channel), events_(events), limits_(limits), reader_(limits) {}

    // The connection is being opened; the greeting comes next.
    void begin(ImapSessionOptions options);
    void receive(std::string_view data);
    // The channel reports TLS up after STARTTLS.
    void tlsStarted();
    // TLS failed after STARTTLS and the connection is gone.
    void tlsFailed(const CertificateReport& report);
    // The owner ends the session (time-out, abort): the connection is closed
    // at once. False when none was running.
    bool abort();
    // The connection closed.
    void closed();
    // Watching: ends the IDLE command and starts a new one (a server may
    // drop an IDLE after 30 minutes, RFC 2177).
    void renewIdle();
    // Watching: ends the IDLE command and logs out.
    void stopIdle();
    bool idling() const { return phase_ == Phase::Idling && idleAccepted_; }

    bool running() const { return phase_ != Phase::Ended; }
    bool encrypted() const { return encrypted_; }
    const ImapCapabilities& capabilities() const { return capabilities_; }
    const std::vector<ImapFolderInfo>& folders() const { return folders_; }
    // Folders the listing left out (a name too long or not sendable).
    std::size_t foldersLeftOut() const { return leftOut_; }
    // What is held of the server's unfinished responses.
    std::size_t bufferedBytes() const { return reader_.heldBytes(); }

private:
    enum class Phase { Greeting, Negotiating, TlsStarting, LoggingIn, Listing, Walking, Idling, LoggingOut, Ended };
    enum class Command {
        Capability, StartTls, Login, Authenticate, List, Status, Examine, Search, Fetch, Select,
        SearchDeleted, Store, Expunge, Logout, Idle,
    };
    struct Outgoing {
        std::string text;  // without the tag
        Command command;
        std::size_t chunk = 0;  // which UID set of a STORE or EXPUNGE
    };
    struct Pending {
        std::string tag;
        Command command;
        std::size_t chunk;
    };
    // A message whose FETCH data may come in more than one response.
    struct Collected {
        ImapMessageFacts facts;
        unsigned got = 0;  // kGot... bits
    };

    void handle(const ImapRawResponse& raw, const ImapResponse& r);
    void onUntagged(const ImapRawResponse& raw, const ImapResponse& r);
    void onTagged(const ImapRawResponse& raw, const ImapResponse& r, const Pending& command);
    void onContinuation();
    void readCodes(const ImapResponse& r);

    void afterGreeting();
    void negotiate();
    void logIn();
    void list();
    void afterListing();
    void nextFolder();
    void fetchFolder();
    void removeMessages();
    void folderDone();

    void onListData(const ImapRawResponse& raw, const ImapResponse& r);
    void onStatusData(const ImapRawResponse& raw, const ImapResponse& r);
    void onSearchData(const ImapRawResponse& raw, const ImapResponse& r);
    void onFetchData(const ImapRawResponse& raw, const ImapResponse& r);
    void deliver(std::size_t position, ImapMessageFacts& facts);
    void chooseFolders();
    void onRemovalAnswer(const Pending& command, bool ok);

    // Sends the commands in one write; false when one could not be sent
    // (the session has then ended).
    bool send(const std::vector<Outgoing>& commands, std::size_t expectedUntagged = 0);
    bool sendSecret(const std::string& command, Command kind);
    void end(ImapEnd end);
    // Closes at once and ends: nothing more is said on this connection.
    void fail(ImapEndReason reason, std::string_view response = {});
    void logOut(ImapEnd end);

    SessionChannel& channel_;
    ImapSessionEvents& events_;
    ImapLimits limits_;
    ImapResponseReader reader_;
    ImapSessionOptions options_;
    Phase phase_ = Phase::Ended;
    ImapCapabilities capabilities_;
    bool encrypted_ = false;
    bool preauthenticated_ = false;
    unsigned nextTag_ = 1;
    std::deque<Pending> pending_;
    std::size_t untagged_ = 0;       // since the last tagged response
    std::size_t untaggedLimit_ = 0;
    std::string authResponse_;       // PLAIN's response, waiting for "+" without SASL-IR
    std::string byeText_;
    ImapEnd pendingEnd_;             // told once the logout is through

    std::vector<ImapFolderInfo> folders_;
    std::unordered_map<std::string, std::size_t> folderByName_;
    std::size_t leftOut_ = 0;
    bool badIds_ = false;            // the listing's MAILBOXIDs were not well formed
    std::vector<std::size_t> targets_;
    std::size_t target_ = 0;         // the folder being walked, in targets_

    // The folder being walked.
    std::size_t folder_ = 0;
    std::uint32_t uidValidity_ = 0;
    std::vector<std::uint32_t> unseen_;     // from SEARCH, sorted
    std::vector<std::uint32_t> deleted_;    // from SEARCH DELETED
    std::unordered_map<std::uint32_t, Collected> partial_;
    std::vector<bool> delivered_;           // by position in unseen_
    std::size_t deliveredCount_ = 0;
    std::size_t fetchesOwed_ = 0;
    std::size_t statusOwed_ = 0;
    bool searchingDeleted_ = false;
    std::vector<std::uint32_t> removals_;   // sorted once the FETCH is through
    std::vector<ImapUidSet> removalSets_;
    std::vector<bool> chunkStored_, chunkExpunged_;
    bool selectedForRemoval_ = false;
    std::size_t removalsOwed_ = 0;          // STORE and EXPUNGE answers
    bool stopped_ = false;

    // Watching.
    void startIdle();
    void endIdleCommand();
    std::uint32_t exists_ = 0;       // messages in the folder watched
    bool watchOpen_ = false;         // the folder watched is open
    bool idleAccepted_ = false;      // the server said "+" to the IDLE in flight
    bool idleDoneSent_ = false;
    enum class AfterIdle { Again, LogOut } afterIdle_ = AfterIdle::Again;
};

}  // namespace prv
