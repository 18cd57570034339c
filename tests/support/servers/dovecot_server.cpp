/*
 * Runs a mail server through a Python script and gives tests a way to change and inspect its
 * mailboxes. One long-lived "run" process serves the mail and reports its ports, while short
 * script calls on the same directory add users, deliver mail and change folders. Reading, counting
 * and removing messages bypass both and work on the Maildir files directly, so their order has to
 * be worked out here from the file names.
 */
#include "tests/support/servers/dovecot_server.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "tests/support/servers/file_text.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

const fs::path& dovecotScript() {
    static const fs::path script = serverScript("dovecot_instance.py");
    return script;
}

// Dovecot numbers new mail by the time in the Maildir name, "sec.M<usec>...".
std::tuple<unsigned long long, unsigned long long, std::string> deliveryOrder(const fs::path& p) {
    std::string name = p.filename().string();
    char* end = nullptr;
    unsigned long long seconds = std::strtoull(name.c_str(), &end, 10);
    unsigned long long micros = 0;
    // For "1700.M25P7.host" this yields 1700 and 25, as the parse stops at 'P'. Comparing numbers
    // puts M9 before M10, which comparing text would not; the full name settles ties.
    if (end[0] == '.' && end[1] == 'M') micros = std::strtoull(end + 2, nullptr, 10);
    return {seconds, micros, name};
}

std::string readMessage(const fs::path& path) {
    auto text = readFileText(path);
    // A missing file is reported as the same exception type that directory iteration throws, so
    // that messages() can catch both and try again.
    if (!text)
        throw fs::filesystem_error("cannot read", path,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    return *text;
}

}  // namespace

DovecotServer::DovecotServer(std::optional<DovecotTls> tls, std::optional<DovecotSignIn> signIn) {
    std::vector<std::string> args{"run", dir_.path().string()};
    if (tls) {
        args.insert(args.end(), {"--tls", tls->certificateFile, tls->keyFile,
                                 tls->required ? "required" : "yes"});
        if (tls->weak) args.push_back("weak");
    }
    if (signIn) {
        args.insert(args.end(), {"--oauth2", signIn->introspectionUrl});
        // The same condition guards the reading of submission_port below, so the option and the
        // key in the ready line stay paired.
        if (signIn->submissionRelayPort > 0) {
            args.insert(args.end(), {"--submission", std::to_string(signIn->submissionRelayPort)});
        }
    }
    server_ = std::make_unique<ScriptServer>(dovecotScript(), args, dir_.path() / "script.err");
    // The ports are known only from the script's ready line. Those of the optional services are
    // read only when asked for and otherwise stay 0.
    pop3Port_ = int(server_->readyLine()["pop3_port"].integer());
    imapPort_ = int(server_->readyLine()["imap_port"].integer());
    if (tls) pop3sPort_ = int(server_->readyLine()["pop3s_port"].integer());
    if (signIn && signIn->submissionRelayPort > 0) {
        submissionPort_ = int(server_->readyLine()["submission_port"].integer());
    }
}

// server_ is declared after dir_ and is therefore destroyed first, while the directory it works in
// still exists.
DovecotServer::~DovecotServer() = default;

void DovecotServer::addUser(const std::string& name, const std::string& password) {
    runScriptOrThrow(dovecotScript(), {"add-user", dir_.path().string(), name, password});
}

void DovecotServer::deliver(const std::string& user, std::string_view messageText) {
    // The message text is handed over separately, not as one of the script's arguments.
    runScriptOrThrow(dovecotScript(), {"deliver", dir_.path().string(), user, "-"}, messageText);
}

void DovecotServer::deliver(const std::string& user, std::string_view messageText, const std::string& folder,
                            const std::string& flags, std::optional<long long> receivedAt) {
    // Empty flags become "-" to hold their place, since the arrival time may follow. An empty
    // folder is passed as it is.
    std::vector<std::string> args{"deliver", dir_.path().string(), user, "-", folder, flags.empty() ? "-" : flags};
    if (receivedAt) args.push_back(std::to_string(*receivedAt));
    runScriptOrThrow(dovecotScript(), args, messageText);
}

void DovecotServer::createFolder(const std::string& user, const std::string& folder) {
    runScriptOrThrow(dovecotScript(), {"folder", dir_.path().string(), user, "create", folder});
}

void DovecotServer::renameFolder(const std::string& user, const std::string& folder, const std::string& newName) {
    runScriptOrThrow(dovecotScript(), {"folder", dir_.path().string(), user, "rename", folder, newName});
}

void DovecotServer::removeFolder(const std::string& user, const std::string& folder) {
    runScriptOrThrow(dovecotScript(), {"folder", dir_.path().string(), user, "remove", folder});
}

std::vector<std::string> DovecotServer::flags(const std::string& user, const std::string& folder) const {
    const std::string out = runScriptOrThrow(dovecotScript(), {"flags", dir_.path().string(), user, folder});
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        // Empty lines are kept, as they stand for messages without flags: "S\n\nT\n" gives "S", ""
        // and "T". If the last line has no newline, end is npos and substr takes the rest.
        lines.push_back(out.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

std::vector<fs::path> DovecotServer::messageFiles(const std::string& user) const {
    fs::path maildir = dir_.path() / "mail" / user / "Maildir";
    // This is not a filesystem_error, so messages() lets it through at once instead of retrying.
    if (!fs::is_directory(maildir)) throw std::runtime_error("no such Dovecot user: " + user);
    std::vector<fs::path> files;
    // new/ first: a message that Dovecot moves to cur/ meanwhile is seen there.
    for (const char* sub : {"new", "cur"})
        for (const auto& entry : fs::directory_iterator(maildir / sub))
            files.push_back(entry.path());
    // Messages from both directories are merged into one order; where a file lies does not affect
    // its place.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return deliveryOrder(a) < deliveryOrder(b);
    });
    return files;
}

std::vector<std::string> DovecotServer::messages(const std::string& user) const {
    // Dovecot renames files (new to cur, flags) while we read: list again then.
    for (int attempt = 0;; ++attempt) {
        try {
            std::vector<std::string> texts;
            // A file renamed since the listing makes readMessage throw. The partial list is then
            // dropped and the next round starts from a new listing.
            for (const auto& file : messageFiles(user)) texts.push_back(readMessage(file));
            return texts;
        } catch (const fs::filesystem_error&) {
            // Attempts count from 0, so the sixth failure in a row is the one passed on to the
            // caller.
            if (attempt == 5) throw;
        }
    }
}

std::size_t DovecotServer::messageCount(const std::string& user) const {
    return messageFiles(user).size();
}

void DovecotServer::removeMessage(const std::string& user, std::size_t index) {
    // The index refers to a listing made now. After a removal the later messages move down: with
    // three messages, removing 0 turns the former 1 into 0.
    const std::vector<fs::path> files = messageFiles(user);
    if (index >= files.size()) throw std::runtime_error("no such message");
    fs::remove(files[index]);
}

std::string DovecotServer::logText() const {
    // A log that cannot be read gives an empty string, so this can be called before anything was
    // logged.
    return readFileText(dir_.path() / "dovecot.log").value_or("");
}

}  // namespace prv::test
