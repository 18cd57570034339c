/*
 * Turns the options into arguments for the sink script and later reads back what the script has
 * left in a spool directory. Nothing is cached: received(), receivedCount() and logIns() look at
 * the disk on each call. A test would normally call waitFor() before received(), as mail arrives
 * in another process.
 */
#include "tests/support/servers/smtp_sink.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "tests/support/servers/file_text.h"
#include "tests/support/servers/json_value.h"

namespace prv::test {
namespace {

namespace fs = std::filesystem;

// The sink writes a mail's JSON record last, so each one names a whole mail.
std::vector<fs::path> records(const fs::path& spool) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(spool))
        if (entry.path().extension() == ".json") found.push_back(entry.path());
    // Directory order is unspecified; sorting gives a steady order by name, which received()
    // passes on.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

SmtpSink::SmtpSink(const SmtpSinkOptions& options) {
    // Must exist before the first count, because directory_iterator throws on a missing directory.
    fs::create_directory(dir_.path() / "spool");
    std::vector<std::string> args{(dir_.path() / "spool").string(), "--watch-stdin"};
    if (options.tls != SmtpSinkOptions::Tls::None) {
        args.insert(args.end(), {options.tls == SmtpSinkOptions::Tls::Implicit ? "--tls" : "--starttls",
                                 options.certificateFile, options.keyFile});
    }
    // An empty user means no log-in is set up, and the password is then ignored.
    if (!options.user.empty()) args.insert(args.end(), {"--auth", options.user, options.password});
    for (const auto& [address, reply] : options.refusedRecipients) {
        args.insert(args.end(), {"--refuse", address, reply});
    }
    server_ = std::make_unique<ScriptServer>(serverScript("smtp_sink.py"), args,
                                             dir_.path() / "script.err");
    port_ = int(server_->readyLine()["port"].integer());
}

SmtpSink::~SmtpSink() = default;

std::vector<std::string> SmtpSink::logIns() const {
    std::vector<std::string> lines;
    const std::string text = readFileText(dir_.path() / "spool" / "auth.log").value_or("");
    std::size_t start = 0;
    // Takes lines that end in a newline: from "a\nb" it returns just "a", so a line still being
    // written is left for a later call.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<ReceivedMail> SmtpSink::received() const {
    fs::path spool = dir_.path() / "spool";
    std::vector<ReceivedMail> mails;
    for (const auto& record : records(spool)) {
        // A record that cannot be read becomes empty text, on which parse() throws. A missing data
        // file, in contrast, leaves mail.data empty.
        JsonValue json = JsonValue::parse(readFileText(record).value_or(""));
        ReceivedMail mail;
        mail.sender = json["sender"].string();
        for (const auto& r : json["recipients"].array()) mail.recipients.push_back(r.string());
        mail.data = readFileText(spool / json["data_file"].string()).value_or("");
        mails.push_back(std::move(mail));
    }
    return mails;
}

std::size_t SmtpSink::receivedCount() const { return records(dir_.path() / "spool").size(); }

// Counts before looking at the clock, so mail already there succeeds even with a zero timeout.
// More than count mails also satisfy it.
bool SmtpSink::waitFor(std::size_t count, std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (receivedCount() < count) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace prv::test
