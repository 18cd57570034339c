#include "ui/headers/header_commands.h"

#include <QUrl>
#include <algorithm>

#include "widgets/common/display_text.h"
#include "ui/headers/line_code.h"
#include "ui/headers/line_menu_state.h"

namespace prv {

namespace {

constexpr std::size_t kMaxListEntry = 1000;

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

bool HeaderCommands::lineExists(int line) const { return line >= 0 && line < host_.lines().size(); }

bool HeaderCommands::deletionRefused() const {
    return host_.checkRunning() || host_.model().mailboxes.empty() || host_.propertiesOpen();
}

bool HeaderCommands::askDelete() {
    const QString question = displayText(host_.translator().translate("Are you sure you want to delete?"));
    return asker_ && asker_(question, QStringLiteral("Parvolant32"));
}

bool HeaderCommands::toggleDisabled(int line) {
    if (!lineExists(line)) return false;
    const LineTarget target = lineTarget(host_, line);
    MailboxRecord* mailbox = target.mailbox;
    if (mailbox == nullptr) return false;
    mailbox->bDisabled = mailbox->bDisabled != 0 ? 0 : 1;
    host_.saveSettings();
    // Only a mailbox that was being read can be in a session now, and only
    // disabling it ends that session.
    if (mailbox->bDisabled != 0) {
        host_.endMailboxSession(target.mailboxIndex,
                                host_.translator().translate("Mailbox disabled!"));
    }
    return true;
}

bool HeaderCommands::toggleDeleteMark(int line) {
    if (!lineExists(line) || deletionRefused()) return false;
    const LineTarget c = lineTarget(host_, line);
    if (c.message < 0 || c.mailbox == nullptr) return false;
    // A message line with no entry in the store has nothing to delete.
    if (c.message >= host_.headerStore().countOf(c.storeMailbox)) return false;

    HeaderStore& store = host_.headerStore();
    const std::string tag = store.getTag(c.storeMailbox, c.message);
    if (isMarkedTag(tag)) {
        store.set(c.storeMailbox, c.message, tag.substr(1));
        return true;
    }
    if (host_.model().settings.bAutoConfirm == 0) {
        const std::string key = store.getKey(c.storeMailbox, c.message);
        const LineOwner owner = host_.lines().owner(line);
        if (!askDelete()) return false;
        // The question waits in an event loop where a check may start and
        // refill the lines and the store: only the message asked about is marked.
        if (deletionRefused() || !lineExists(line) || !(host_.lines().owner(line) == owner) ||
            c.message >= store.countOf(c.storeMailbox) ||
            store.getTag(c.storeMailbox, c.message) != tag ||
            store.getKey(c.storeMailbox, c.message) != key) {
            return false;
        }
    }
    host_.showUpdateCaptions();
    store.set(c.storeMailbox, c.message, "!" + tag);
    return true;
}

bool HeaderCommands::markAllForDeletion() {
    if (deletionRefused()) return false;
    // A check that started while the question was open owns the lines now.
    if (!askDelete() || deletionRefused()) return false;
    const HeaderLines& lines = host_.lines();
    HeaderStore& store = host_.headerStore();
    for (int i = 0; i < lines.size(); ++i) {
        const LineTarget c = lineTarget(host_, i);
        if (c.message < 0) continue;
        if (c.mailbox == nullptr || isWebMailKind(c.mailbox->cKind)) continue;
        if (c.message >= store.countOf(c.storeMailbox)) continue;
        const std::string tag = store.getTag(c.storeMailbox, c.message);
        if (isMarkedTag(tag)) continue;
        host_.showUpdateCaptions();
        store.set(c.storeMailbox, c.message, "!" + tag);
    }
    return true;
}

void HeaderCommands::loginWithBrowser(int line) {
    if (!lineExists(line)) return;
    const MailboxRecord* mailbox = lineTarget(host_, line).mailbox;
    if (mailbox == nullptr) return;
    const ProgramOptions& options = host_.options();
    if (mailbox->cKind == kind::Hotmail) {
        // The password stays out of the address: browsers keep addresses
        // in their history and servers in their logs. The page asks for it.
        const QByteArray user = QUrl::toPercentEncoding(displayText(mailbox->sUser.view()));
        host_.startProgram("http://" + options.hotmailHost + "/cgi-bin/dologin?login=" +
                           user.toStdString());
    } else if (mailbox->cKind == kind::Yahoo) {
        host_.startProgram("http://" + options.yahooMailStartHost + "/");
    }
}

std::string HeaderCommands::programFor(const MailboxRecord& mailbox) const {
    std::string program = trimmed(mailbox.sEmailProg.view());
    if (program.empty()) program = trimmed(host_.model().settings.sEmailProg.view());
    return program;
}

void HeaderCommands::startProgramFor(const MailboxRecord& mailbox) {
    const std::string program = programFor(mailbox);
    host_.stopVideo();
    if (host_.model().settings.bCloseWindow != 0) host_.hideHeadersWin();
    host_.startProgram(program);
}

void HeaderCommands::startEmailProgram(int line) {
    if (!lineExists(line)) return;
    const MailboxRecord* mailbox = lineTarget(host_, line).mailbox;
    if (mailbox != nullptr) startProgramFor(*mailbox);
}

std::string HeaderCommands::lineValue(int line) const {
    if (!lineExists(line)) return {};
    const std::string_view text = host_.lines().text(line);
    const std::size_t tab = text.find('\t');
    return trimmed(tab == std::string_view::npos ? text : text.substr(tab + 1));
}

void HeaderCommands::addToList(int line, AddTarget target) {
    if (!lineExists(line)) return;
    const std::string_view text = host_.lines().text(line);
    Translator& tr = host_.translator();
    SettingsModel& model = host_.model();
    const bool remove = target == AddTarget::RemoveList;
    TextList* list = nullptr;
    if (text.find(tr.translate("From") + ":") != std::string::npos) {
        list = remove ? &model.rejectFromList : &model.importantFromList;
    } else if (text.find(tr.translate("To") + ":") != std::string::npos) {
        list = remove ? &model.rejectToList : &model.importantToList;
    } else if (text.find(tr.translate("Subject") + ":") != std::string::npos) {
        list = remove ? &model.rejectSubjectList : &model.importantSubjectList;
    }
    // The value starts after the tab and the blank behind it; a line
    // without a tab has no value to add.
    const std::size_t tab = text.find('\t');
    if (list != nullptr && tab != std::string_view::npos) {
        list->push_back(std::string(text.substr(std::min(tab + 2, text.size()), kMaxListEntry)));
    }
    host_.saveSettings();
}

void HeaderCommands::openMailbox(int line) {
    if (!lineExists(line)) return;
    const MailboxRecord* mailbox = lineTarget(host_, line).mailbox;
    if (mailbox == nullptr) return;
    if (host_.model().settings.bFastPref != 0) {
        host_.updateMailClientAccount(*mailbox, programFor(*mailbox));
    }
    startProgramFor(*mailbox);
}

}  // namespace prv
