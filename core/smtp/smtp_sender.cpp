#include "core/smtp/smtp_sender.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <random>

#include "core/base/date_time.h"
#include "core/ports/clock.h"
#include "core/ports/program_options.h"
#include "core/ports/system_info.h"
#include "core/session/check_tally.h"
#include "core/session/reply_buffer.h"
#include "core/session/session_channel.h"
#include "core/settings/records.h"
#include "core/smtp/smtp_address.h"
#include "core/smtp/smtp_message.h"

namespace prv {

namespace {

constexpr int kDefaultSmtpPort = 25;

// The decimal number the reply starts with; 0 when it starts otherwise.
int replyCode(std::string_view reply) {
    int code = 0;
    if (reply.empty() || reply.front() < '0' || reply.front() > '9') return 0;
    const auto read = std::from_chars(reply.data(), reply.data() + reply.size(), code);
    return read.ec == std::errc() ? code : 0;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isOneOf(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

HostPort SmtpSender::smtpServer(const SettingsRecord& settings) {
    return splitHostPort(settings.sSMTPServer.view(), kDefaultSmtpPort);
}

void SmtpSender::begin() {
    step_ = SmtpStep::Greeting;
    replyBuffer_.clear();
    mailLines_.clear();
}

void SmtpSender::receive(std::string_view packet) {
    replyBuffer_.append(packet);
    if (replyBuffer_.size() > kMaxReplyLine) {
        // A reply that never ends: the conversation ends as on a time-out.
        timeOut();
        return;
    }
    if (replyBuffer_.find("\r\n") == std::string::npos) return;
    const int code = replyCode(replyBuffer_);
    replyBuffer_.clear();
    handleReply(code);
}

void SmtpSender::timeOut() {
    step_ = SmtpStep::QuitSent;
    replyBuffer_.clear();
    receive("-ERR\r\n");
}

void SmtpSender::handleReply(int code) {
    switch (step_) {
        case SmtpStep::Greeting:
            if (code == 220) {
                if (send("HELO " + system_.localHostName())) step_ = SmtpStep::HeloSent;
            } else if (code == 421) {
                quit();
            }
            break;
        case SmtpStep::HeloSent:
            if (code == 250) {
                sendMailFrom();
            } else if (isOneOf(code, {421, 500, 501, 504})) {
                quit();
            }
            break;
        case SmtpStep::MailSent:
            if (code == 250) {
                sendFirstRecipient();
            } else if (isOneOf(code, {421, 451, 452, 500, 501, 552})) {
                quit();
            }
            break;
        case SmtpStep::RcptSent:
            if (code == 250 || code == 251) {
                if (send("DATA")) step_ = SmtpStep::DataSent;
            } else {
                quit();
            }
            break;
        case SmtpStep::DataSent:
            if (code == 354) {
                sendMail();
            } else {
                quit();
            }
            break;
        case SmtpStep::MessageSent:
            if (code == 250) {
                mailAccepted();
            } else {
                quit();
            }
            break;
        case SmtpStep::QuitSent:
            if (code != 221) {
                channel_.sendLine("QUIT");
                channel_.closeOrderly();
            }
            step_ = SmtpStep::Done;
            break;
        case SmtpStep::Done:
            break;
    }
}

void SmtpSender::sendMailFrom() {
    if (send("MAIL FROM: <" + settings_.sEmailAddress.str() + ">")) step_ = SmtpStep::MailSent;
}

void SmtpSender::sendFirstRecipient() {
    const std::string support = shortenRecipient(options_.supportAddress);
    while (!queue_.empty()) {
        std::string& recipient = queue_.recipients.front();
        // Checked before shortening, which could cut a line break off and
        // leave an address that was never meant.
        const bool wasOneLine = isSingleLine(recipient);
        recipient = shortenRecipient(recipient);
        std::optional<AuthorFacts> author;
        if (!support.empty() && recipient == support) {
            author = AuthorFacts{system_.versionText(), formatShortDate(clock_.now())};
        }
        const std::string_view replyHeaders = queue_.frontHeaders();
        if (!replyHeaders.empty()) {
            if (repliedToday(recipient)) {
                queue_.popFront();  // one automatic reply a sender a day
                continue;
            }
            mailLines_ = composeAutoReplyLines(recipient, settings_.sEmailAddress.view(),
                                               queue_.texts.front(), autoReplyParts(replyHeaders));
        } else {
            mailLines_ = composeMailLines(recipient, settings_.sEmailAddress.view(),
                                          queue_.texts.front(), author);
        }
        if (wasOneLine && isSendableAddress(recipient) &&
            std::all_of(mailLines_.begin(), mailLines_.end(),
                        [](const std::string& line) { return isSingleLine(line); })) {
            if (send("RCPT TO: <" + recipient + ">")) step_ = SmtpStep::RcptSent;
            return;
        }
        // No server would ever take this mail; kept at the front of the
        // queue it would hold back every mail behind it.
        queue_.popFront();
    }
    quit();
}

void SmtpSender::sendMail() {
    for (const std::string& line : mailLines_) {
        if (!send(line)) return;
    }
    step_ = SmtpStep::MessageSent;
}

void SmtpSender::mailAccepted() {
    if (!queue_.frontHeaders().empty()) {
        queue_.autoRepliedOn[lowerCase(queue_.recipients.front())] = today();
    }
    queue_.popFront();
    while (!queue_.empty() && !queue_.frontHeaders().empty() &&
           repliedToday(shortenRecipient(queue_.recipients.front()))) {
        queue_.popFront();
    }
    if (queue_.empty()) {
        quit();
    } else {
        sendMailFrom();
    }
}

long SmtpSender::today() const { return static_cast<long>(std::floor(clock_.now())); }

bool SmtpSender::repliedToday(const std::string& recipient) const {
    const auto it = queue_.autoRepliedOn.find(lowerCase(recipient));
    return it != queue_.autoRepliedOn.end() && it->second == today();
}

AutoReplyParts SmtpSender::autoReplyParts(std::string_view headers) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    const int offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);

    const std::string address = settings_.sEmailAddress.str();
    const std::size_t at = address.rfind('@');
    std::string domain = at == std::string::npos ? std::string() : address.substr(at + 1);
    if (domain.empty() || !isSendableAddress(domain)) domain = system_.localHostName();
    std::random_device random;
    char unique[40];
    std::snprintf(unique, sizeof unique, "%08x%08x.%ld", random(), random(),
                  static_cast<long>(std::llround(clock_.now() * 86400.0)));
    return AutoReplyParts{formatMailDate(clock_.now(), offsetMinutes),
                          "<" + std::string(unique) + "@" + domain + ">", std::string(headers)};
}

bool SmtpSender::send(std::string_view line) {
    if (channel_.sendLine(line)) return true;
    quit();
    return false;
}

void SmtpSender::quit() {
    channel_.sendLine("QUIT");
    step_ = SmtpStep::QuitSent;
}

}  // namespace prv
