/*
 * Puts the outcome of a sending run into translated lines for the user. It only reads what the
 * sender has recorded, so it is of use once the run is over. Notes on single mails come first, in
 * the sender's order, and a failure of the whole conversation comes last; with neither, the result
 * is empty.
 */
#include "core/smtp/sending_report.h"

#include "core/ports/translator.h"
#include "core/smtp/smtp_sender.h"

namespace prv {
namespace {

// "<bob@x.example> ("Away")": the mail by its recipient and subject.
std::string mailNamed(const MailNotSent& mail) {
    std::string name = "<" + mail.recipient + ">";
    if (!mail.subject.empty()) name += " (\"" + mail.subject + "\")";
    return name;
}

std::string noteLine(const MailNotSent& mail, Translator& tr) {
    // Only the fixed phrases pass through the translator; recipient, subject and the server's
    // reply are shown as they are.
    const std::string mailText = tr.translate("The mail to") + " " + mailNamed(mail) + " ";
    switch (mail.kind) {
        case MailNotSent::Kind::Refused:
            return mailText + tr.translate("was refused:") + " " + mail.reply;
        case MailNotSent::Kind::Deferred:
            return mailText + tr.translate("waits for the next check:") + " " + mail.reply;
        case MailNotSent::Kind::GivenUp:
            return mailText + tr.translate("could not be sent for days and is given up.");
        case MailNotSent::Kind::Unsendable:
            // Leaves the switch for the return below, which also gives the function a result for a
            // kind that is not listed.
            break;
    }
    return mailText + tr.translate("cannot be sent: its address or a line of it is not valid.");
}

}  // namespace

std::vector<std::string> sendingReport(const SmtpSender& sender, const HostPort& server,
                                       Translator& tr) {
    std::vector<std::string> lines;
    for (const MailNotSent& mail : sender.notSent()) lines.push_back(noteLine(mail, tr));
    if (const std::optional<SubmissionFailure>& failure = sender.failure()) {
        // An empty reason is not handed to the translator, and the detail is added untranslated.
        // The blank goes in only when both are there: "timed out" and "421" give "timed out 421",
        // while "421" alone has no blank before it.
        std::string why = failure->reason.empty() ? std::string() : tr.translate(failure->reason);
        if (!failure->detail.empty()) why += (why.empty() ? "" : " ") + failure->detail;
        lines.push_back(tr.translate("Couldn't send mail through") + " " + server.host + ":" +
                        std::to_string(server.port) + ": " + why);
    }
    return lines;
}

}  // namespace prv
