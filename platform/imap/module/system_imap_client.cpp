/*
 * Talks to one IMAP server through libetpan, and checks the server's certificates with GnuTLS when
 * the connection is encrypted. A client is used in order: connect, logIn, then list or open, and
 * only after open the calls that read or change messages. Each of those builds a request, runs it,
 * and copies the library's answer into plain structs before the scope frees it. Failed commands go
 * through one check that leaves the text for lastError(). An interrupt reaches a running call by
 * two shared members: a flag that is polled and the socket number, which is shut down.
 */
#include "platform/imap/imap_client.h"
#include "platform/imap/imap_module.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <libetpan/libetpan.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstring>
#include <ctime>
#include <mutex>

namespace prv {
namespace {

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Frees a libetpan object when the scope ends.
template <typename T, void (*Free)(T*)>
struct Owned {
    // Starts null because the fetch and list calls fill it through &result.p; when such a call
    // fails without giving a list, the destructor has nothing to free.
    T* p = nullptr;
    Owned() = default;
    explicit Owned(T* q) : p(q) {}
    ~Owned() {
        if (p) Free(p);
    }
    // A copy would free the same object twice.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

void freeFetchList(clist* list) { mailimap_fetch_list_free(list); }
void freeListResult(clist* list) { mailimap_list_result_free(list); }
using FetchList = Owned<clist, freeFetchList>;
using MailboxListResult = Owned<clist, freeListResult>;
using FetchType = Owned<mailimap_fetch_type, mailimap_fetch_type_free>;
using UidSet = Owned<mailimap_set, mailimap_set_free>;

// Reads the fields as if they were UTC, takes the zone's offset off to get the real instant, then
// breaks that down in the local zone of this machine.
DateTime localDateTime(const mailimap_date_time& d) {
    std::tm utc{};
    utc.tm_year = d.dt_year - 1900;
    utc.tm_mon = d.dt_month - 1;
    utc.tm_mday = d.dt_day;
    utc.tm_hour = d.dt_hour;
    utc.tm_min = d.dt_min;
    utc.tm_sec = d.dt_sec;
    // The zone is written as +hhmm.
    const int zone = d.dt_zone;
    const int sign = zone < 0 ? -1 : 1;
    // The sign is taken out first so that hours and minutes split the same way on both sides of
    // zero: -330 gives -(3 * 3600 + 30 * 60) = -12600 seconds, so 10:00 there becomes 13:30 UTC.
    const int offsetSeconds = sign * ((sign * zone) / 100 * 3600 + (sign * zone) % 100 * 60);
    const std::time_t when = timegm(&utc) - offsetSeconds;
    std::tm local{};
    localtime_r(&when, &local);
    return makeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec, 0});
}

std::vector<ImapAddress> addresses(clist* list) {
    std::vector<ImapAddress> out;
    // The envelope may hold no list for a field; that reads as no addresses.
    if (!list) return out;
    for (clistiter* it = clist_begin(list); it; it = clist_next(it)) {
        auto* a = static_cast<mailimap_address*>(clist_content(it));
        // Group syntax: a start marker without a host, an end marker without either.
        if (!a->ad_host_name) continue;
        out.push_back({text(a->ad_personal_name), text(a->ad_mailbox_name) + "@" + text(a->ad_host_name)});
    }
    return out;
}

// Depth first: the first text/plain part and its section.
bool findPlainText(const mailimap_body* body, const std::string& section, ImapSummary& out) {
    if (!body) return false;
    if (body->bd_type == MAILIMAP_BODY_MPART) {
        const mailimap_body_type_mpart* m = body->bd_data.bd_body_mpart;
        // IMAP numbers parts from 1 and joins the levels with dots: the second child of a
        // multipart that is itself the first part gets "1.2".
        int i = 1;
        for (clistiter* it = clist_begin(m->bd_list); it; it = clist_next(it), ++i) {
            const std::string sub = section.empty() ? std::to_string(i) : section + "." + std::to_string(i);
            if (findPlainText(static_cast<mailimap_body*>(clist_content(it)), sub, out)) return true;
        }
        return false;
    }
    const mailimap_body_type_1part* one = body->bd_data.bd_body_1part;
    // Anything that is neither multipart nor text ends the search on this branch, so a text inside
    // an attached message is not taken for the body.
    if (!one || one->bd_type != MAILIMAP_BODY_TYPE_1PART_TEXT) return false;
    const mailimap_body_type_text* t = one->bd_data.bd_type_text;
    if (lower(text(t->bd_media_text)) != "plain") return false;
    // A message that is not multipart has no part number of its own in the structure; its text is
    // fetched as section "1".
    out.textSection = section.empty() ? "1" : section;
    const mailimap_body_fields* f = t->bd_fields;
    // A missing encoding counts as 7bit. All but the two encodings that bodyPart() decodes are
    // left as an empty string, which makes it return the bytes as they came.
    switch (f->bd_encoding ? f->bd_encoding->enc_type : MAILIMAP_BODY_FLD_ENC_7BIT) {
        case MAILIMAP_BODY_FLD_ENC_BASE64: out.textEncoding = "base64"; break;
        case MAILIMAP_BODY_FLD_ENC_QUOTED_PRINTABLE: out.textEncoding = "quoted-printable"; break;
        default: out.textEncoding.clear(); break;
    }
    if (f->bd_parameter) {
        for (clistiter* it = clist_begin(f->bd_parameter->pa_list); it; it = clist_next(it)) {
            auto* p = static_cast<mailimap_single_body_fld_param*>(clist_content(it));
            if (lower(text(p->pa_name)) == "charset") out.textCharset = text(p->pa_value);
        }
    }
    return true;
}

// Turns a dotted section as findPlainText() writes it into the library's list of numbers: "1.2"
// becomes 1, 2.
mailimap_section* partSection(const std::string& section) {
    clist* ids = clist_new();
    std::size_t start = 0;
    while (start <= section.size()) {
        const std::size_t dot = section.find('.', start);
        const std::string piece = section.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Allocated with malloc because the list ends up inside the section object, and the
        // library frees its numbers together with it.
        auto* id = static_cast<uint32_t*>(malloc(sizeof(uint32_t)));
        *id = static_cast<uint32_t>(std::strtoul(piece.c_str(), nullptr, 10));
        clist_append(ids, id);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return mailimap_section_new_part(mailimap_section_part_new(ids));
}

// BODY.PEEK[HEADER.FIELDS (...)]<0.64K>: leaves \Seen alone.
mailimap_fetch_att* replyHeaderFetch() {
    clist* names = clist_new();
    for (const char* name : {"FROM", "REPLY-TO", "RETURN-PATH", "MESSAGE-ID", "REFERENCES", "AUTO-SUBMITTED",
                             "PRECEDENCE", "LIST-ID", "LIST-UNSUBSCRIBE"}) {
        // The header list takes over its names and frees them, so each must be a heap copy and not
        // the literal.
        clist_append(names, strdup(name));
    }
    return mailimap_fetch_att_new_body_peek_section_partial(
        mailimap_section_new_header_fields(mailimap_header_list_new(names)), 0, 64 * 1024);
}

// Returns an empty string when the chain is accepted, otherwise the text to show. Every path after
// the chain is read runs to the end of the function, where the GnuTLS objects are released.
std::string verifyCertificates(mailstream* stream, const std::string& host, const std::string& trustFile) {
    carray* chain = mailstream_get_certificate_chain(stream);
    if (!chain || carray_count(chain) == 0) {
        if (chain) mailstream_certificate_chain_free(chain);
        return "The server sent no certificate";
    }
    std::vector<gnutls_x509_crt_t> certs;
    std::string error;
    for (unsigned i = 0; i < carray_count(chain) && error.empty(); ++i) {
        auto* der = static_cast<MMAPString*>(carray_get(chain, i));
        gnutls_x509_crt_t crt = nullptr;
        gnutls_x509_crt_init(&crt);
        gnutls_datum_t datum{reinterpret_cast<unsigned char*>(der->str), static_cast<unsigned>(der->len)};
        if (gnutls_x509_crt_import(crt, &datum, GNUTLS_X509_FMT_DER) < 0) error = "Unreadable server certificate";
        // Kept even when the import failed, so that the loop at the end releases this one too.
        certs.push_back(crt);
    }
    // The certificates hold their own parsed form by now, so the raw chain can go.
    mailstream_certificate_chain_free(chain);
    gnutls_x509_trust_list_t trust = nullptr;
    gnutls_x509_trust_list_init(&trust, 0);
    if (error.empty()) {
        // An own trust file replaces the system's store and is not added to it. Both calls return
        // the number of certificates taken in, so zero is as much a failure here as a negative
        // code.
        const int added = trustFile.empty()
                              ? gnutls_x509_trust_list_add_system_trust(trust, 0, 0)
                              : gnutls_x509_trust_list_add_trust_file(trust, trustFile.c_str(), nullptr,
                                                                      GNUTLS_X509_FMT_PEM, 0, 0);
        if (added <= 0) error = "No trusted certificates to check the server's against";
    }
    if (error.empty()) {
        // Beyond the chain of signatures, the certificate must be made out to the host that was
        // asked for and be meant for a TLS server. Without the host name, a valid certificate of
        // any other site would pass.
        gnutls_typed_vdata_st data[2] = {};
        data[0].type = GNUTLS_DT_DNS_HOSTNAME;
        data[0].data = reinterpret_cast<unsigned char*>(const_cast<char*>(host.c_str()));
        data[1].type = GNUTLS_DT_KEY_PURPOSE_OID;
        data[1].data = reinterpret_cast<unsigned char*>(const_cast<char*>(GNUTLS_KP_TLS_WWW_SERVER));
        unsigned status = 0;
        // The return value only says whether the check could run; the verdict is in the status
        // bits, so both have to be zero.
        if (gnutls_x509_trust_list_verify_crt2(trust, certs.data(), static_cast<unsigned>(certs.size()), data, 2, 0,
                                               &status, nullptr) < 0 ||
            status != 0) {
            gnutls_datum_t out{};
            error = "The server's certificate is not trusted";
            if (gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &out, 0) == 0) {
                error += std::string(": ") + reinterpret_cast<const char*>(out.data);
                gnutls_free(out.data);
            }
        }
    }
    gnutls_x509_trust_list_deinit(trust, 1);  // with the certificates it took in
    // The server's certificates were only lent to the verification and never added to the trust
    // list, so they are released separately.
    for (gnutls_x509_crt_t crt : certs) gnutls_x509_crt_deinit(crt);
    return error;
}

// Called by the library before the handshake, so that a server with several names can pick the
// matching certificate. The data is the characters of host_, a member, which therefore stay in
// place.
void setServerName(mailstream_ssl_context* context, void* data) {
    mailstream_ssl_set_server_name(context, static_cast<char*>(data));
}

}  // namespace

// One connection, for one thread at a time; interrupt() is the call meant to come from another
// thread, and only the flag and the socket number are shared with it. Once interrupted a client
// stays so: nothing sets the flag back, and a new attempt needs a new client.
class SystemImapClient final : public ImapClient {
public:
    SystemImapClient(ImapTrafficLog log, int timeout) : log_(std::move(log)), timeout_(timeout) {
        imap_ = mailimap_new(0, nullptr);
        mailimap_set_timeout(imap_, timeout);
        // Without a log no logger is installed, which is why onTraffic() can call log_ without
        // testing it.
        if (log_) mailimap_set_logger(imap_, &SystemImapClient::onTraffic, this);
    }
    ~SystemImapClient() override {
        {
            // The number is forgotten before the library closes the socket. Otherwise an interrupt
            // could shut down a descriptor that the system has meanwhile given to something else.
            std::lock_guard lock(fdMutex_);
            fd_ = -1;
        }
        mailimap_free(imap_);
    }

    static void onTraffic(mailimap*, int type, const char* data, size_t size, void* self) {
        auto* impl = static_cast<SystemImapClient*>(self);
        switch (type) {
            case MAILSTREAM_LOG_TYPE_DATA_RECEIVED: impl->log_("REC", std::string_view(data, size)); break;
            case MAILSTREAM_LOG_TYPE_DATA_SENT: impl->log_("SND", std::string_view(data, size)); break;
            // The library marks the password's bytes as private; a fixed text stands in for them,
            // so not even the length reaches the log.
            case MAILSTREAM_LOG_TYPE_DATA_SENT_PRIVATE: impl->log_("SND", "xxxxxx"); break;
            default: break;
        }
    }

    // False when interrupted; the error says so.
    bool usable() {
        if (!interrupted_) return true;
        error_ = "Interrupted";
        return false;
    }
    // Turns a library result into true or false and keeps the reason. An interrupt shows up as an
    // ordinary stream error, so the flag decides the wording. The server's own words follow when
    // there are any: "SELECT failed: " and then its response text.
    bool check(int r, const char* what) {
        if (r == MAILIMAP_NO_ERROR) return true;
        error_ = interrupted_ ? "Interrupted" : what;
        if (imap_->imap_response && *imap_->imap_response) error_ += std::string(": ") + imap_->imap_response;
        return false;
    }

    // Returns nothing on success and the error text on failure. The steps are fixed: socket, TLS
    // if it starts at once, greeting, STARTTLS if asked for, and last the certificates, so that a
    // caller who stops on an error never sends a password to an unchecked server.
    std::optional<std::string> connect(const ImapServer& server) override {
        if (!usable()) return error_;
        host_ = server.host;
        const std::string where = host_ + ":" + std::to_string(server.port);
        const int fd = connectSocket(server.port);
        if (fd < 0) return (interrupted_ ? std::string("Interrupted: ") : std::string("Cannot connect to ")) + where;
        // The greeting is read with the socket known, so that an interrupt
        // ends the wait for it.
        mailstream* stream = server.security == ImapSecurity::Tls
                                 ? mailstream_ssl_open_with_callback_timeout(fd, timeout_, &setServerName, host_.data())
                                 : mailstream_socket_open_timeout(fd, timeout_);
        if (!stream) {
            // No stream was made, so the socket is still ours to close, and its number must be
            // forgotten first.
            forgetFd();
            ::close(fd);
            return std::string(interrupted_ ? "Interrupted" : "No secure connection could be made with ") + where;
        }
        int r = mailimap_connect(imap_, stream);
        // Both codes mean a good greeting; the second comes from a server that regards the
        // connection as logged in already.
        if (r != MAILIMAP_NO_ERROR_NON_AUTHENTICATED && r != MAILIMAP_NO_ERROR_AUTHENTICATED) {
            forgetFd();  // the stream and its socket are the library's now
            return std::string(interrupted_ ? "Interrupted" : "No IMAP greeting from ") + where;
        }
        if (server.security == ImapSecurity::StartTls) {
            // The encryption starts on the existing connection, after the plain greeting. Only
            // then is there a certificate chain for the check below.
            r = mailimap_socket_starttls_with_callback(imap_, &setServerName, host_.data());
            if (r != MAILIMAP_NO_ERROR) return std::string("The server refused STARTTLS");
        }
        // Both encrypted kinds are checked the same way here; opening the stream does not by
        // itself compare the certificate with the host.
        if (server.security != ImapSecurity::None) {
            std::string bad = verifyCertificates(imap_->imap_stream, host_, server.trustFile);
            if (!bad.empty()) {
                error_ = bad;
                return bad;
            }
        }
        return std::nullopt;
    }

    // A connected socket, or -1. The connection is waited for in short
    // steps, so that an interrupt ends the wait.
    int connectSocket(int port) {
        addrinfo hints{};
        // Takes IPv4 and IPv6 addresses alike; the loop tries them in the resolver's order until
        // one connects.
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host_.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
        int connected = -1;
        for (addrinfo* a = found; a && connected < 0 && !interrupted_; a = a->ai_next) {
            // Non-blocking, so that connect() returns at once and the wait can be cut into steps.
            const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
            if (fd < 0) continue;
            {
                // Made known before connecting, so that interrupt() can reach the socket during
                // the connection and afterwards.
                std::lock_guard lock(fdMutex_);
                fd_ = fd;
            }
            bool ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
            if (!ok && errno == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                // Each address gets the full timeout: 30 seconds are 300 steps of 100 ms. An
                // interrupt is noticed after one step at the latest.
                for (int waited = 0; !interrupted_ && waited < timeout_ * 1000; waited += 100) {
                    const int n = ::poll(&p, 1, 100);
                    if (n > 0) {
                        int error = 0;
                        socklen_t length = sizeof error;
                        // A socket also becomes writable when the connection has failed; SO_ERROR
                        // tells the two apart.
                        ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
                        break;
                    }
                    if (n < 0 && errno != EINTR) break;
                }
            }
            // An interrupt that came just as the connection succeeded still counts, and the socket
            // is closed. A socket that is kept goes back to blocking mode, and fd_ goes on naming
            // it for interrupt().
            if (ok && !interrupted_) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
                connected = fd;
            } else {
                forgetFd();
                ::close(fd);
            }
        }
        ::freeaddrinfo(found);
        return connected;
    }

    // To be called before the socket is closed or left to the library for closing, so that
    // interrupt() never acts on a number that is no longer this connection's.
    void forgetFd() {
        std::lock_guard lock(fdMutex_);
        fd_ = -1;
    }

    ImapClient::LogIn logIn(const std::string& user, const std::string& password) override {
        if (!usable()) return LogIn::Failed;
        const int r = mailimap_login(imap_, user.c_str(), password.c_str());
        if (r == MAILIMAP_NO_ERROR) {
            // The capabilities may change with the log-in.
            mailimap_capability_data* caps = nullptr;
            // The library keeps the new capabilities for hasCapability(); the copy handed out here
            // is not needed. A failure does not undo the log-in, so it is not reported.
            if (mailimap_capability(imap_, &caps) == MAILIMAP_NO_ERROR && caps) mailimap_capability_data_free(caps);
            return LogIn::Done;
        }
        check(r, "LOGIN failed");
        // Refused is kept for the server's own no to the name or password. A broken connection or
        // an interrupt gives Failed, so that the user is not told the password is wrong.
        return r == MAILIMAP_ERROR_LOGIN && !interrupted_ ? LogIn::Refused : LogIn::Failed;
    }

    bool hasCapability(std::string_view name) override {
        // Answers from what the library has stored. The temporary string lives until the call has
        // returned, which is long enough for the pointer.
        return mailimap_has_extension(imap_, const_cast<char*>(std::string(name).c_str())) != 0;
    }

    std::optional<std::vector<ImapMailbox>> list() override {
        if (!usable()) return std::nullopt;
        MailboxListResult result;
        // An empty reference with "*" asks for the mailboxes of all levels in one answer.
        if (!check(mailimap_list(imap_, "", "*", &result.p), "LIST failed")) return std::nullopt;
        std::vector<ImapMailbox> out;
        for (clistiter* it = clist_begin(result.p); it; it = clist_next(it)) {
            auto* mb = static_cast<mailimap_mailbox_list*>(clist_content(it));
            ImapMailbox m{text(mb->mb_name), mb->mb_delimiter, true};
            // Such a name is only a node in the hierarchy and cannot be opened; it stays in the
            // list so that its children have a parent.
            if (mb->mb_flag && mb->mb_flag->mbf_type == MAILIMAP_MBX_LIST_FLAGS_SFLAG &&
                mb->mb_flag->mbf_sflag == MAILIMAP_MBX_LIST_SFLAG_NOSELECT) {
                m.selectable = false;
            }
            if (mb->mb_flag) {
                for (clistiter* f = clist_begin(mb->mb_flag->mbf_oflags); f; f = clist_next(f)) {
                    auto* o = static_cast<mailimap_mbx_list_oflag*>(clist_content(f));
                    // This flag is an extension the library has no constant for here, so it is
                    // compared as text, in any case of letters.
                    if (o->of_type == MAILIMAP_MBX_LIST_OFLAG_FLAG_EXT &&
                        lower(text(o->of_flag_ext)) == "nonexistent") {
                        m.selectable = false;
                    }
                }
            }
            out.push_back(std::move(m));
        }
        return out;
    }

    std::optional<ImapOpened> open(const std::string& mailbox, bool writable) override {
        if (!usable()) return std::nullopt;
        // EXAMINE opens the mailbox read-only. Marking or expunging messages later needs it opened
        // with writable set.
        const int r = writable ? mailimap_select(imap_, mailbox.c_str()) : mailimap_examine(imap_, mailbox.c_str());
        if (!check(r, writable ? "SELECT failed" : "EXAMINE failed")) return std::nullopt;
        ImapOpened opened;
        if (imap_->imap_selection_info) opened.exists = imap_->imap_selection_info->sel_exists;
        // [MAILBOXID (id)] is a response code the library keeps as it came.
        const mailimap_response_info* info = imap_->imap_response_info;
        if (info && info->rsp_atom && lower(info->rsp_atom) == "mailboxid" && info->rsp_value) {
            std::string id = info->rsp_value;
            // The value comes with its parentheses: "(F12)" is stored as "F12". A value without
            // them is taken as it is.
            if (id.size() >= 2 && id.front() == '(' && id.back() == ')') id = id.substr(1, id.size() - 2);
            opened.mailboxId = id;
        }
        return opened;
    }

    // Fetches the UID and flags of every message in the open mailbox, leaving out everything
    // larger, so that the caller can pick the messages worth a summaries() call.
    std::optional<std::vector<ImapFlags>> flags() override {
        if (!usable()) return std::nullopt;
        FetchType type(mailimap_fetch_type_new_fetch_att_list_empty());
        mailimap_fetch_type_new_fetch_att_list_add(type.p, mailimap_fetch_att_new_uid());
        mailimap_fetch_type_new_fetch_att_list_add(type.p, mailimap_fetch_att_new_flags());
        // The library writes an end of 0 as "*", so this is 1:*, all messages.
        UidSet all(mailimap_set_new_interval(1, 0));
        FetchList result;
        const int r = mailimap_uid_fetch(imap_, all.p, type.p, &result.p);
        // An empty mailbox answers "1:*" with nothing, or with an error.
        if (r != MAILIMAP_NO_ERROR && !interrupted_ && imap_->imap_selection_info &&
            imap_->imap_selection_info->sel_exists == 0) {
            // Only when the server has counted no messages is an error read as an empty result;
            // with messages there it goes on to the check below.
            return std::vector<ImapFlags>{};
        }
        if (!check(r, "UID FETCH failed")) return std::nullopt;
        std::vector<ImapFlags> out;
        for (clistiter* it = clist_begin(result.p); it; it = clist_next(it)) {
            auto* att = static_cast<mailimap_msg_att*>(clist_content(it));
            ImapFlags f;
            for (clistiter* i = clist_begin(att->att_list); i; i = clist_next(i)) {
                auto* item = static_cast<mailimap_msg_att_item*>(clist_content(i));
                if (item->att_type == MAILIMAP_MSG_ATT_ITEM_STATIC &&
                    item->att_data.att_static->att_type == MAILIMAP_MSG_ATT_UID) {
                    f.uid = item->att_data.att_static->att_data.att_uid;
                }
                // The flags come as the dynamic part of the answer, apart from the UID. The list
                // is null for a message without flags.
                if (item->att_type == MAILIMAP_MSG_ATT_ITEM_DYNAMIC && item->att_data.att_dyn->att_list) {
                    for (clistiter* fl = clist_begin(item->att_data.att_dyn->att_list); fl; fl = clist_next(fl)) {
                        auto* flag = static_cast<mailimap_flag_fetch*>(clist_content(fl));
                        if (flag->fl_type != MAILIMAP_FLAG_FETCH_OTHER || !flag->fl_flag) continue;
                        if (flag->fl_flag->fl_type == MAILIMAP_FLAG_SEEN) f.seen = true;
                        if (flag->fl_flag->fl_type == MAILIMAP_FLAG_DELETED) f.deleted = true;
                    }
                }
            }
            // A server may send flag updates nobody asked for, without a UID. They cannot be
            // assigned to a message, and 0 is not a valid UID.
            if (f.uid != 0) out.push_back(f);
        }
        return out;
    }

    std::optional<std::vector<ImapSummary>> summaries(const std::vector<std::uint32_t>& uids) override {
        if (!usable()) return std::nullopt;
        // An IMAP set cannot be empty, so there is no command to send for no messages.
        if (uids.empty()) return std::vector<ImapSummary>{};
        FetchType type(mailimap_fetch_type_new_fetch_att_list_empty());
        mailimap_fetch_type_new_fetch_att_list_add(type.p, mailimap_fetch_att_new_uid());
        mailimap_fetch_type_new_fetch_att_list_add(type.p, mailimap_fetch_att_new_envelope());
        mailimap_fetch_type_new_fetch_att_list_add(type.p, mailimap_fetch_att_new_rfc822_size());
        mailimap_fetch_type_new_fetch_att_list_add(type.p, mailimap_fetch_att_new_internaldate());
        mailimap_fetch_type_new_fetch_att_list_add(type.p, mailimap_fetch_att_new_bodystructure());
        mailimap_fetch_type_new_fetch_att_list_add(type.p, replyHeaderFetch());
        UidSet set(mailimap_set_new_empty());
        for (std::uint32_t uid : uids) mailimap_set_add_single(set.p, uid);
        FetchList result;
        if (!check(mailimap_uid_fetch(imap_, set.p, type.p, &result.p), "UID FETCH failed")) return std::nullopt;
        std::vector<ImapSummary> out;
        // The result follows the server's answer, not the order of uids, and a message deleted
        // meanwhile is simply absent. Callers have to match by uid, not by position.
        for (clistiter* it = clist_begin(result.p); it; it = clist_next(it)) {
            auto* att = static_cast<mailimap_msg_att*>(clist_content(it));
            ImapSummary s;
            for (clistiter* i = clist_begin(att->att_list); i; i = clist_next(i)) {
                auto* item = static_cast<mailimap_msg_att_item*>(clist_content(i));
                // Everything asked for here is static; flags sent along are passed over.
                if (item->att_type != MAILIMAP_MSG_ATT_ITEM_STATIC) continue;
                const mailimap_msg_att_static* st = item->att_data.att_static;
                switch (st->att_type) {
                    case MAILIMAP_MSG_ATT_UID: s.uid = st->att_data.att_uid; break;
                    case MAILIMAP_MSG_ATT_RFC822_SIZE: s.size = static_cast<long>(st->att_data.att_rfc822_size); break;
                    case MAILIMAP_MSG_ATT_INTERNALDATE:
                        if (st->att_data.att_internal_date) s.received = localDateTime(*st->att_data.att_internal_date);
                        break;
                    case MAILIMAP_MSG_ATT_BODYSTRUCTURE: findPlainText(st->att_data.att_bodystructure, "", s); break;
                    // The reply headers are the only body section in this request, so the section
                    // needs no further look.
                    case MAILIMAP_MSG_ATT_BODY_SECTION:
                        if (const mailimap_msg_att_body_section* b = st->att_data.att_body_section;
                            b && b->sec_body_part) {
                            // Taken with its length, not up to a terminating null.
                            s.replyHeader.assign(b->sec_body_part, b->sec_length);
                        }
                        break;
                    case MAILIMAP_MSG_ATT_ENVELOPE:
                        if (const mailimap_envelope* e = st->att_data.att_env) {
                            s.subject = text(e->env_subject);
                            // Each address field of the envelope can be missing on its own, and
                            // then its list stays empty.
                            if (e->env_from) s.from = addresses(e->env_from->frm_list);
                            if (e->env_to) s.to = addresses(e->env_to->to_list);
                            if (e->env_cc) s.cc = addresses(e->env_cc->cc_list);
                            if (e->env_bcc) s.bcc = addresses(e->env_bcc->bcc_list);
                        }
                        break;
                    default: break;
                }
            }
            if (s.uid != 0) out.push_back(std::move(s));
        }
        return out;
    }

    // Returns the start of one part, with the transfer encoding undone where it is known. The
    // section and encoding are those summaries() found. A message that no longer exists gives an
    // empty string, not a failure.
    std::optional<std::string> bodyPart(std::uint32_t uid, const std::string& section, const std::string& encoding,
                                        std::size_t maxBytes) override {
        if (!usable()) return std::nullopt;
        // The limit counts encoded bytes: 4000 bytes of base64 make at most 3000 decoded. PEEK
        // keeps the message from being marked as seen.
        FetchType type(mailimap_fetch_type_new_fetch_att(mailimap_fetch_att_new_body_peek_section_partial(
            partSection(section), 0, static_cast<uint32_t>(maxBytes))));
        UidSet set(mailimap_set_new_single(uid));
        FetchList result;
        if (!check(mailimap_uid_fetch(imap_, set.p, type.p, &result.p), "UID FETCH failed")) return std::nullopt;
        std::string raw;
        for (clistiter* it = clist_begin(result.p); it; it = clist_next(it)) {
            auto* att = static_cast<mailimap_msg_att*>(clist_content(it));
            for (clistiter* i = clist_begin(att->att_list); i; i = clist_next(i)) {
                auto* item = static_cast<mailimap_msg_att_item*>(clist_content(i));
                if (item->att_type == MAILIMAP_MSG_ATT_ITEM_STATIC &&
                    item->att_data.att_static->att_type == MAILIMAP_MSG_ATT_BODY_SECTION &&
                    item->att_data.att_static->att_data.att_body_section->sec_body_part) {
                    const mailimap_msg_att_body_section* b = item->att_data.att_static->att_data.att_body_section;
                    raw.assign(b->sec_body_part, b->sec_length);
                }
            }
        }
        const int mechanism = encoding == "base64"             ? MAILMIME_MECHANISM_BASE64
                              : encoding == "quoted-printable" ? MAILMIME_MECHANISM_QUOTED_PRINTABLE
                                                               : -1;
        // An encoding other than these two needs no decoding or is not known; the bytes go back
        // unchanged.
        if (mechanism < 0 || raw.empty()) return raw;
        std::size_t index = 0;
        char* decoded = nullptr;
        std::size_t length = 0;
        if (mailmime_part_parse(raw.data(), raw.size(), &index, mechanism, &decoded, &length) != MAILIMF_NO_ERROR) {
            // Text that does not decode is still returned in its raw form.
            return raw;
        }
        // Copied by length, as the decoded bytes may contain nulls; the buffer belongs to the
        // library and goes back to it.
        std::string out(decoded, length);
        mailmime_decoded_part_free(decoded);
        return out;
    }

    // Only sets the flag; the message stays until it is expunged. The flag is added to those
    // already there.
    bool markDeleted(std::uint32_t uid) override {
        if (!usable()) return false;
        mailimap_flag_list* list = mailimap_flag_list_new_empty();
        mailimap_flag_list_add(list, mailimap_flag_new_deleted());
        // Silent means the server need not send the new flags back. The store object takes over
        // the list, so freeing it below frees both, while the set is owned separately.
        mailimap_store_att_flags* store = mailimap_store_att_flags_new_add_flags_silent(list);
        UidSet set(mailimap_set_new_single(uid));
        const bool ok = check(mailimap_uid_store(imap_, set.p, store), "UID STORE failed");
        mailimap_store_att_flags_free(store);
        return ok;
    }

    // Removes this message only if it is already marked deleted, so markDeleted() comes first. The
    // server must offer the UIDPLUS capability.
    bool expungeUid(std::uint32_t uid) override {
        if (!usable()) return false;
        UidSet set(mailimap_set_new_single(uid));
        return check(mailimap_uid_expunge(imap_, set.p), "UID EXPUNGE failed");
    }

    // Removes every message marked deleted in the open mailbox, including those another program
    // marked. expungeUid() is the one that spares them.
    bool expungeAll() override { return usable() && check(mailimap_expunge(imap_), "EXPUNGE failed"); }

    void logOut() override {
        // Nothing is sent before a connection exists, nor after an interrupt, when the socket has
        // been shut down.
        if (usable() && imap_->imap_stream) mailimap_logout(imap_);
    }

    void interrupt() override {
        // The flag is set before the lock is taken. If the socket is not yet known, the connecting
        // loop sees the flag; if it is, the shutdown wakes a read or write that is blocked.
        interrupted_ = true;
        std::lock_guard lock(fdMutex_);
        // Shut down but not closed: the descriptor still belongs to the thread using it, and
        // closing it here would free the number under that thread.
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    }

    const std::string& lastError() const override { return error_; }

private:
    ImapTrafficLog log_;
    int timeout_;
    mailimap* imap_ = nullptr;
    // A member and not a local because the TLS callback is handed a pointer to its characters.
    std::string host_;
    std::string error_;
    std::atomic<bool> interrupted_{false};
    std::mutex fdMutex_;
    // A second note of the socket's number, not its owner; -1 when there is nothing to interrupt.
    // Guarded by fdMutex_.
    int fd_ = -1;
};

}  // namespace prv

// The module's one export: a new connection, owned by the caller.
extern "C" __attribute__((visibility("default"))) prv::ImapClient* prv_new_imap_client_v1(
    const prv::ImapTrafficLog* log, int timeoutSeconds) {
    // The log is copied, so the caller's may go away after the call; a null pointer means no
    // logging.
    return new prv::SystemImapClient(log ? *log : prv::ImapTrafficLog(), timeoutSeconds);
}
