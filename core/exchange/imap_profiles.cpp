#include "core/exchange/imap_profiles.h"

#include "core/text/text_match.h"
#include <sys/stat.h>

#include <charconv>
#include <set>

#include "core/settings/file_io.h"

namespace prv {
namespace {

constexpr std::string_view kHeader = "# Parvolant 32 IMAP profiles: name, host, port, security, login name\n";

bool plainField(std::string_view s) { return s.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string_view::npos; }

// The directory is made private when it is made.
void makeDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

}  // namespace

int defaultImapPort(ImapSecurity security) { return security == ImapSecurity::Tls ? 993 : 143; }

std::string_view securityName(ImapSecurity security) {
    switch (security) {
        case ImapSecurity::Tls: return "TLS";
        case ImapSecurity::StartTls: return "STARTTLS";
        case ImapSecurity::None: return "none";
    }
    return "TLS";
}

std::optional<ImapSecurity> securityFromName(std::string_view name) {
    for (ImapSecurity s : {ImapSecurity::Tls, ImapSecurity::StartTls, ImapSecurity::None}) {
        if (name == securityName(s)) return s;
    }
    return std::nullopt;
}

std::vector<ImapProfile> readImapProfiles(const std::string& path) {
    const FileReadResult file = readWholeFile(path);
    std::vector<ImapProfile> out;
    if (file.status != FileReadResult::Status::Read) return out;
    std::string_view rest = file.bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        const auto f = splitFields(line, '\t');
        if (f.size() != 5) continue;
        ImapProfile p;
        p.name = f[0];
        p.host = f[1];
        const auto [ptr, ec] = std::from_chars(f[2].data(), f[2].data() + f[2].size(), p.port);
        const auto security = securityFromName(f[3]);
        if (ec != std::errc() || ptr != f[2].data() + f[2].size() || p.port < 1 || p.port > 65535 || !security ||
            p.name.empty() || p.host.empty() || findImapProfile(out, p.name)) {
            continue;
        }
        p.security = *security;
        p.login = f[4];
        out.push_back(std::move(p));
    }
    return out;
}

ImapProfilesSaved saveImapProfiles(const std::string& path, const std::vector<ImapProfile>& profiles) {
    std::string text(kHeader);
    std::set<std::string> names;
    for (const ImapProfile& p : profiles) {
        if (p.name.empty() || p.host.empty()) return {false, "A profile needs a name and a server"};
        if (!plainField(p.name) || !plainField(p.host) || !plainField(p.login)) {
            return {false, "A profile's fields may not hold tabs or line ends"};
        }
        if (p.port < 1 || p.port > 65535) return {false, "The port must lie between 1 and 65535"};
        if (!names.insert(p.name).second) return {false, "Two profiles are named " + p.name};
        text += p.name + "\t" + p.host + "\t" + std::to_string(p.port) + "\t" + std::string(securityName(p.security)) +
                "\t" + p.login + "\n";
    }
    makeDirectories(path);
    const FileWriteResult written = writeFileAtomically(path, text);
    return {written.ok, written.error};
}

const ImapProfile* findImapProfile(const std::vector<ImapProfile>& profiles, std::string_view name) {
    for (const ImapProfile& p : profiles) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace prv
