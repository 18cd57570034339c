/*
 * Answers which security and which accepted certificate a connection uses, and turns these
 * settings into section text and back. Lookups hand out copies, so a change to a mailbox goes back
 * through setForMailbox, which keeps entries equal to the default out of the map. An accepted
 * fingerprint counts only together with the server text stored beside it. Entries read without a
 * server therefore match nothing until bindUnboundCertificates has run, which has to come after
 * readSecuritySettings and before acceptedFingerprint is asked.
 */
#include "core/settings/connection_security.h"

#include "core/settings/records.h"
#include "core/settings/section_text.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_model.h"

namespace prv {
namespace {

// The blank at the end belongs to the prefix: "mailbox 12" yields the identifier "12".
// securitySettingsText spells the same prefix out in its section line, so the two must change
// together.
constexpr std::string_view kMailboxSection = "mailbox ";
constexpr std::string_view kSubmissionSection = "submission";

bool safeValue(std::string_view v) { return isSafeValue(v); }

void put(std::string& out, std::string_view key, std::string_view value) { putValue(out, key, value); }

}  // namespace

std::string_view securityKeyword(ConnectionSecurity s) {
    switch (s) {
        case ConnectionSecurity::None: return "none";
        case ConnectionSecurity::StartTls: return "starttls";
        case ConnectionSecurity::Tls: return "tls";
        case ConnectionSecurity::Automatic: break;
    }
    // Automatic leaves the switch instead of returning, so a value outside the enumeration also
    // ends up as "automatic".
    return "automatic";
}

std::string_view loginKeyword(SubmissionLogin l) {
    switch (l) {
        case SubmissionLogin::Mailbox: return "mailbox";
        case SubmissionLogin::Own: return "own";
        case SubmissionLogin::None: break;
    }
    return "none";
}

// Compares with what loginKeyword writes, so each spelling exists once. A new enumerator must join
// this list too, or its keyword is written but not read back. Case matters.
std::optional<SubmissionLogin> loginFromKeyword(std::string_view keyword) {
    for (SubmissionLogin l : {SubmissionLogin::None, SubmissionLogin::Mailbox, SubmissionLogin::Own}) {
        if (loginKeyword(l) == keyword) return l;
    }
    return std::nullopt;
}

// Works as loginFromKeyword does, over its own list of enumerators. An unknown word gives nullopt,
// which lets readSecuritySettings keep the value it already has.
std::optional<ConnectionSecurity> securityFromKeyword(std::string_view keyword) {
    for (ConnectionSecurity s : {ConnectionSecurity::Automatic, ConnectionSecurity::None,
                                 ConnectionSecurity::StartTls, ConnectionSecurity::Tls}) {
        if (securityKeyword(s) == keyword) return s;
    }
    return std::nullopt;
}

MailboxSecurity SecuritySettings::forMailbox(std::string_view mailboxId) const {
    const auto it = mailboxes.find(std::string(mailboxId));
    return it == mailboxes.end() ? MailboxSecurity{} : it->second;
}

void SecuritySettings::setForMailbox(const std::string& mailboxId, MailboxSecurity entry) {
    if (mailboxId.empty()) return;
    // An entry without a choice and without a certificate says no more than a missing one, so it
    // is removed. A certificateServer left in it goes too, as it means nothing without a
    // fingerprint.
    if (entry.security == ConnectionSecurity::Automatic && entry.acceptedCertificate.empty()) {
        mailboxes.erase(mailboxId);
        return;
    }
    mailboxes[mailboxId] = std::move(entry);
}

// Lowers ASCII letters only, whatever the locale: host "Mail.Host" with port 995 becomes
// "mail.host:995". Bindings are compared as plain text, so stored entries stop matching if this
// form changes.
std::string certificateServerText(const HostPort& server) {
    std::string text = server.host;
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text + ":" + std::to_string(server.port);
}

void acceptCertificate(SecuritySettings& settings, const std::string& mailboxId,
                       const std::string& fingerprint, const HostPort& server) {
    const std::string bound = certificateServerText(server);
    if (mailboxId.empty()) {
        settings.submission.acceptedCertificate = fingerprint;
        settings.submission.certificateServer = bound;
        return;
    }
    // Starts from the stored entry so that the mailbox's security choice survives; only the
    // certificate and its server are replaced.
    MailboxSecurity entry = settings.forMailbox(mailboxId);
    entry.acceptedCertificate = fingerprint;
    entry.certificateServer = bound;
    settings.setForMailbox(mailboxId, entry);
}

std::string acceptedFingerprint(const std::string& fingerprint, const std::string& certificateServer,
                                const HostPort& server) {
    // An empty certificateServer never matches, because the text made for a server contains at
    // least the colon.
    if (fingerprint.empty() || certificateServer != certificateServerText(server)) return {};
    return fingerprint;
}

// Looks entries up with find, so a mailbox without stored security gains none here. Running it
// again changes nothing for entries that are already bound.
void bindUnboundCertificates(SecuritySettings& settings, const std::vector<MailboxRecord>& mailboxes,
                             std::string_view smtpServer) {
    for (const MailboxRecord& box : mailboxes) {
        const auto it = settings.mailboxes.find(box.sMailboxId.str());
        if (it == settings.mailboxes.end()) continue;
        MailboxSecurity& entry = it->second;
        // A binding that exists is left alone: renewing it would carry the user's acceptance over
        // to whatever server the mailbox names now.
        if (entry.acceptedCertificate.empty() || !entry.certificateServer.empty()) continue;
        entry.certificateServer = certificateServerText(splitHostPort(box.sServer.view(), kPop3Port));
    }
    SubmissionSecurity& s = settings.submission;
    if (!s.acceptedCertificate.empty() && s.certificateServer.empty()) {
        s.certificateServer = certificateServerText(splitHostPort(smtpServer, kSmtpPort));
    }
}

// Moves only Automatic to StartTls; a stored None or Tls is the user's choice and stays. A second
// call finds StartTls and returns false. The empty identifier is refused here because
// setForMailbox would ignore it and true would then report a change that did not happen.
bool storeStlsOffered(SecuritySettings& settings, const std::string& mailboxId) {
    MailboxSecurity entry = settings.forMailbox(mailboxId);
    if (mailboxId.empty() || entry.security != ConnectionSecurity::Automatic) return false;
    entry.security = ConnectionSecurity::StartTls;
    settings.setForMailbox(mailboxId, entry);
    return true;
}

// The port matters only without a stored choice: Automatic on 995 gives Tls, Automatic on 110
// stays Automatic, and a stored None on 995 stays None.
ConnectionSecurity pop3Security(const SecuritySettings& settings, const MailboxRecord& mailbox,
                                int port) {
    const ConnectionSecurity stored = settings.forMailbox(mailbox.sMailboxId.view()).security;
    if (stored != ConnectionSecurity::Automatic) return stored;
    return port == kPop3sPort ? ConnectionSecurity::Tls : ConnectionSecurity::Automatic;
}

ConnectionSecurity submissionSecurity(const SecuritySettings& settings, int port) {
    const ConnectionSecurity stored = settings.submission.security;
    if (stored != ConnectionSecurity::Automatic) return stored;
    return port == kSmtpsPort ? ConnectionSecurity::Tls : ConnectionSecurity::Automatic;
}

std::string certificateEntryText(const std::string& fingerprint, const std::string& server) {
    if (fingerprint.empty()) return {};
    return server.empty() ? fingerprint : fingerprint + " " + server;
}

// Splits at the first blank: "ab12 mail.host:995" gives "ab12" and "mail.host:995". Without a
// blank, substr takes the whole value as the fingerprint and the server is emptied, which marks
// the entry as unbound.
void readCertificateEntryText(std::string_view value, std::string& fingerprint, std::string& server) {
    const std::size_t blank = value.find(' ');
    fingerprint = std::string(value.substr(0, blank));
    server = blank == std::string_view::npos ? std::string() : std::string(value.substr(blank + 1));
}

std::string securitySettingsText(const SecuritySettings& settings) {
    std::string out = "# Connection security of the mailboxes and of the mail submission.\n";
    for (const auto& [id, entry] : settings.mailboxes) {
        // The identifier goes into the section line directly and not through put, so it is checked
        // here. One that fails loses its whole section, since its keys would otherwise land under
        // the section before.
        if (id.empty() || !safeValue(id)) continue;
        out += "[mailbox " + id + "]\n";
        put(out, "security", securityKeyword(entry.security));
        put(out, "certificate", certificateEntryText(entry.acceptedCertificate, entry.certificateServer));
    }
    const SubmissionSecurity& s = settings.submission;
    out += "[submission]\n";
    put(out, "security", securityKeyword(s.security));
    put(out, "login", loginKeyword(s.login));
    put(out, "login-mailbox", s.loginMailbox);
    put(out, "user", s.user);
    // Written in the form revealedHex reads back. An empty password gets no line, and reading then
    // leaves the default, which is empty as well.
    if (!s.password.empty()) put(out, "password", obscuredHex(s.password));
    put(out, "certificate", certificateEntryText(s.acceptedCertificate, s.certificateServer));
    return out;
}

// The two callbacks share `mailbox` and `inSubmission`: the section callback sets where the
// following keys go, and the key callback stores them there.
SecuritySettings readSecuritySettings(std::string_view text) {
    SecuritySettings settings;
    MailboxSecurity* mailbox = nullptr;
    bool inSubmission = false;
    readSectionText(
        text,
        [&](std::string_view name) {
            // Cleared for each section, so that keys under an unknown section do not end up in the
            // one before it.
            mailbox = nullptr;
            inSubmission = name == kSubmissionSection;
            if (name.starts_with(kMailboxSection) && name.size() > kMailboxSection.size()) {
                // The pointer stays valid while later sections add entries, because std::map does
                // not move its elements. A section that appears twice continues the same entry.
                mailbox = &settings.mailboxes[std::string(name.substr(kMailboxSection.size()))];
            }
        },
        [&](std::string_view key, std::string_view value) {
            if (mailbox != nullptr) {
                if (key == "security") mailbox->security = securityFromKeyword(value).value_or(mailbox->security);
                if (key == "certificate") {
                    readCertificateEntryText(value, mailbox->acceptedCertificate, mailbox->certificateServer);
                }
            } else if (inSubmission) {
                SubmissionSecurity& s = settings.submission;
                if (key == "security") s.security = securityFromKeyword(value).value_or(s.security);
                if (key == "login") s.login = loginFromKeyword(value).value_or(s.login);
                if (key == "login-mailbox") s.loginMailbox = std::string(value);
                if (key == "user") s.user = std::string(value);
                if (key == "password") s.password = revealedHex(value);
                if (key == "certificate") readCertificateEntryText(value, s.acceptedCertificate, s.certificateServer);
            }
        });
    return settings;
}

}  // namespace prv
