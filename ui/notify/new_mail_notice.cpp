#include "ui/notify/new_mail_notice.h"

#include <QStringList>
#include <vector>

#include "widgets/common/display_text.h"

namespace prv {
namespace {

struct MessageText {
    LineOwner owner;
    std::string from;
    std::string subject;
};

// The value of a line "<label>:\t<value>" of this label; empty otherwise.
bool valueOf(std::string_view line, const std::string& label, std::string& value) {
    const std::string prefix = label + ":\t";
    if (!line.starts_with(prefix)) return false;
    value = line.substr(prefix.size());
    return true;
}

}  // namespace

NewMailNotice newMailNotice(const std::string& statusText, const HeaderLines& lines, Translator& tr,
                            int messages) {
    const std::string fromLabel = tr.translate("From");
    const std::string subjectLabel = tr.translate("Subject");
    std::vector<MessageText> found;
    for (int i = 0; i < lines.size(); ++i) {
        const LineOwner owner = lines.owner(i);
        if (owner.message < 0) continue;
        if (found.empty() || !(found.back().owner == owner)) found.push_back({owner, {}, {}});
        std::string value;
        if (valueOf(lines.text(i), fromLabel, value)) found.back().from = value;
        if (valueOf(lines.text(i), subjectLabel, value)) found.back().subject = value;
    }

    QStringList body;
    int shown = 0;
    for (const MessageText& m : found) {
        if (m.from.empty() && m.subject.empty()) continue;
        if (shown == messages) {
            body << QStringLiteral("…");
            break;
        }
        ++shown;
        const QString from = displayText(m.from).trimmed();
        const QString subject = displayText(m.subject).trimmed();
        if (from.isEmpty()) body << subject;
        else if (subject.isEmpty()) body << from;
        else body << from + QStringLiteral(": ") + subject;
    }
    return {displayText(statusText), body.join(QLatin1Char('\n'))};
}

}  // namespace prv
