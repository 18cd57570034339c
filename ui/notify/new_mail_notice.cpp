/*
 * Builds the summary and body of the notice from the header lines of the new messages. Lines are
 * matched to messages by owner and gathered into one record per message; the records are then
 * sorted newest first and cut off after the number to be named. The labels that tell the lines
 * apart come from the translator at each call.
 */
#include "ui/notify/new_mail_notice.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <map>
#include <utility>

#include "widgets/common/display_text.h"

namespace prv {
namespace {

struct MessageText {
    LineOwner owner;
    QString from;
    QString subject;
    QDateTime date;  // invalid when the line is missing or unreadable
};

struct OwnerOrder {
    bool operator()(const LineOwner& a, const LineOwner& b) const {
        return std::pair(a.mailbox, a.message) < std::pair(b.mailbox, b.message);
    }
};

// The value of a line "<label>:\t<value>" of this label.
bool valueOf(std::string_view line, const std::string& label, QString& value) {
    // For the label From, a line "From:", a tab and "Ann" gives "Ann". Another line leaves value
    // untouched, so the caller can try one line against several labels.
    const std::string prefix = label + ":\t";
    if (!line.starts_with(prefix)) return false;
    value = displayText(std::string(line.substr(prefix.size()))).trimmed();
    return true;
}

// Dated messages by their date, the latest first; the others after them, in
// check order and, within a mailbox, the last message first.
bool newerFirst(const MessageText& a, const MessageText& b) {
    if (a.date.isValid() != b.date.isValid()) return a.date.isValid();
    // Equal dates fall through to the mailbox and position, as two missing dates do.
    if (a.date.isValid() && a.date != b.date) return a.date > b.date;
    if (a.owner.mailbox != b.owner.mailbox) return a.owner.mailbox < b.owner.mailbox;
    return a.owner.message > b.owner.message;
}

}  // namespace

NewMailNotice newMailNotice(const std::string& statusText, const HeaderLines& lines,
                            const std::vector<LineOwner>& newMessages, Translator& tr, int named) {
    std::map<LineOwner, MessageText, OwnerOrder> texts;
    // Entries are made up front, so that lines of messages that are not new find none and are
    // skipped.
    for (const LineOwner& owner : newMessages) texts[owner].owner = owner;
    const std::string fromLabel = tr.translate("From");
    const std::string subjectLabel = tr.translate("Subject");
    const std::string dateLabel = tr.translate("Date");
    for (int i = 0; i < lines.size(); ++i) {
        const auto found = texts.find(lines.owner(i));
        if (found == texts.end()) continue;
        MessageText& m = found->second;
        QString date;
        valueOf(lines.text(i), fromLabel, m.from);
        valueOf(lines.text(i), subjectLabel, m.subject);
        // A date that cannot be parsed becomes invalid, which sorts the message after the dated
        // ones.
        if (valueOf(lines.text(i), dateLabel, date)) m.date = QDateTime::fromString(date, Qt::RFC2822Date);
    }
    std::vector<MessageText> shown;
    for (auto& [owner, m] : texts) {
        // A message with neither sender nor subject gets no line of its own but still counts in
        // the body's first line.
        if (!m.from.isEmpty() || !m.subject.isEmpty()) shown.push_back(std::move(m));
    }
    std::stable_sort(shown.begin(), shown.end(), newerFirst);

    QStringList body;
    if (!newMessages.empty()) {
        const char* noun = newMessages.size() == 1 ? "new message" : "new messages";
        body << QString::number(newMessages.size()) + QLatin1Char(' ') + displayText(tr.translate(noun));
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // With named at 3, five messages give three lines and the ellipsis, while exactly three
        // give no ellipsis. A negative number counts as 0.
        if (i == std::size_t(std::max(named, 0))) {
            body << QStringLiteral("…");
            break;
        }
        const MessageText& m = shown[i];
        if (m.from.isEmpty()) body << m.subject;
        else if (m.subject.isEmpty()) body << m.from;
        else body << m.from + QStringLiteral(": ") + m.subject;
    }
    return {displayText(statusText), body.join(QLatin1Char('\n'))};
}

}  // namespace prv
