#include "core/session/session_env.h"

#include "core/ports/translator.h"

namespace prv {
namespace {

std::string_view withoutLineEnd(std::string_view response) {
    if (response.ends_with("\r\n")) return response.substr(0, response.size() - 2);
    if (response.ends_with('\n') || response.ends_with('\r')) {
        return response.substr(0, response.size() - 1);
    }
    return response;
}

// The mailbox's title line is the first of its lines, which run to the end
// of the list while its session lasts. Replacing simply the
// last line would overwrite a message line when a session fails after it has
// listed messages.
int titleLineOf(const HeaderLines& lines, int mailbox) {
    int title = -1;
    for (int i = lines.lastIndex(); i >= 0 && lines.owner(i).mailbox == mailbox; --i) {
        if (lines.owner(i).message < 0) title = i;
    }
    return title >= 0 ? title : lines.lastIndex();
}

}  // namespace

void noteMailboxFailure(SessionEnv& env, int mailbox, std::string_view reason) {
    std::string text;
    if (mailbox >= 0 && static_cast<std::size_t>(mailbox) < env.model.mailboxes.size()) {
        text = env.model.mailboxes[static_cast<std::size_t>(mailbox)].sName.str() + ": ";
    }
    text.append(reason);
    env.tally.failures.push_back(std::move(text));
}

void showMailboxFailed(SessionEnv& env, int mailbox) {
    const bool validMailbox =
        mailbox >= 0 && static_cast<std::size_t>(mailbox) < env.model.mailboxes.size();
    if (!validMailbox || env.lines.size() == 0) return;
    const std::string name = env.model.mailboxes[static_cast<std::size_t>(mailbox)].sName.str();
    env.lines.post(name + "  ( " + env.tr.translate("Error") + " )", mailboxLineCode(mailbox),
                   titleLineOf(env.lines, mailbox));
}

void reportSessionError(SessionEnv& env, SessionChannel& channel, int mailbox,
                        std::string_view message, std::optional<std::string_view> response) {
    // The web transport marks its session state as ended in error here once
    // it exists; POP3 has no such state.

    const int code = mailboxLineCode(mailbox);
    showMailboxFailed(env, mailbox);
    env.lines.post(" ", code);
    env.lines.post(env.tr.translate(message), code);
    if (response) {
        env.lines.post(env.tr.translate("Error") + ": " + env.tr.translate(withoutLineEnd(*response)),
                       code);
    }
    env.lines.post(" ", code);
    noteMailboxFailure(env, mailbox, env.tr.translate(message));

    std::string logText(message);
    logText.append(", ");
    if (response) logText.append(*response);
    env.log.log("MER", channel.socketNumber(), logText);

    if (channel.isOpen()) channel.closeNow();
    channel.startNextMailbox();
}

}  // namespace prv
