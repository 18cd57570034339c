#include "platform/options/program_options_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/ini/ini_file.h"

namespace prv {
namespace {

constexpr const char* kSection = "Program";
constexpr const char* kFileName = "prvln32.ini";

const ProgramOptionKey kKeys[] = {
    {"NewsHost", &ProgramOptions::newsHost},
    {"SupportAddress", &ProgramOptions::supportAddress},
    {"HomePage", &ProgramOptions::homePage},
    {"DefaultSmtpHost", &ProgramOptions::defaultSmtpHost},
    {"NetAddressPop3Host", &ProgramOptions::netAddressPop3Host},
    {"HotmailHost", &ProgramOptions::hotmailHost},
    {"HotmailMailDomain", &ProgramOptions::hotmailMailDomain},
    {"YahooLoginHost", &ProgramOptions::yahooLoginHost},
    {"YahooEditHost", &ProgramOptions::yahooEditHost},
    {"YahooPortalHost", &ProgramOptions::yahooPortalHost},
    {"YahooMailStartHost", &ProgramOptions::yahooMailStartHost},
    {"YahooDefaultMailHost", &ProgramOptions::yahooDefaultMailHost},
    {"YahooMailDomain", &ProgramOptions::yahooMailDomain},
    {"ImapTrustFile", &ProgramOptions::imapTrustFile},
};

bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void readInto(const IniFile& ini, ProgramOptions& o) {
    for (const ProgramOptionKey& k : kKeys) {
        o.*k.field = ini.readString(kSection, k.key, o.*k.field, 255);
    }
}

// Written whole and renamed into place, readable by its owner only, like the
// other files of the settings directory.
bool writeWhole(const std::string& path, const std::string& text) {
    const std::string partial = path + ".new";
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool written = ::close(fd) == 0 && done == text.size();
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::span<const ProgramOptionKey> programOptionKeys() { return kKeys; }

const ProgramOptionKey* findProgramOptionKey(std::string_view key) {
    for (const ProgramOptionKey& k : kKeys) {
        if (sameKey(k.key, key)) return &k;
    }
    return nullptr;
}

ProgramOptions loadProgramOptions(const std::string& programDir, const std::string& settingsDir) {
    ProgramOptions o;
    readInto(IniFile::load(programDir + kFileName), o);
    if (!settingsDir.empty() && settingsDir != programDir) {
        readInto(IniFile::load(settingsDir + kFileName), o);
    }
    return o;
}

bool updateProgramOptionsFile(const std::string& settingsDir,
                              const std::map<std::string, std::string>& values) {
    const std::string path = settingsDir + kFileName;
    const IniFile old = IniFile::load(path);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const ProgramOptionKey& k : kKeys) {
        const auto given = values.find(k.key);
        if (given != values.end()) {
            entries.emplace_back(k.key, given->second);
        } else if (auto kept = old.value(kSection, k.key)) {
            entries.emplace_back(k.key, *kept);
        }
    }
    IniWriter out;
    out.section(kSection);
    for (const auto& [key, value] : entries) out.entry(key, value);
    return writeWhole(path, out.text());
}

}  // namespace prv
