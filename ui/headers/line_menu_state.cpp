/*
 * Builds the menu state in two independent steps: words in the line's text choose the captions of
 * the add items, then the line's target decides whether the menu opens and how the other items
 * stand. A line out of range gives the default state. A line without a live mailbox can still
 * carry captions, but show stays false.
 */
#include "ui/headers/line_menu_state.h"

#include "ui/headers/line_code.h"

namespace prv {

bool isWebMailKind(char kind) { return kind == kind::Hotmail || kind == kind::Yahoo; }

bool isMarkedTag(const std::string& tag) { return !tag.empty() && tag.front() == '!'; }

LineMenuState lineMenuState(HeadersHost& host, int line) {
    LineMenuState state;
    const HeaderLines& lines = host.lines();
    if (line < 0 || line >= lines.size()) return state;

    // The captions follow the label words anywhere in the line, so a
    // subject naming "From" offers the sender lists.
    const std::string_view text = lines.text(line);
    Translator& tr = host.translator();
    state.addVisible = true;
    // The first match wins in the order From, To, Subject, so a line holding both From and Subject
    // gets the sender captions. The search is case-sensitive.
    if (text.find(tr.translate("From")) != std::string_view::npos) {
        state.addRemoveCaption = "Add address to remove-from list";
        state.addImportantCaption = "Add address to important-from list";
    } else if (text.find(tr.translate("To")) != std::string_view::npos) {
        state.addRemoveCaption = "Add address to remove-to list";
        state.addImportantCaption = "Add address to important-to list";
    } else if (text.find(tr.translate("Subject")) != std::string_view::npos) {
        state.addRemoveCaption = "Add subject to remove list";
        state.addImportantCaption = "Add subject to important list";
    } else {
        state.addVisible = false;
    }

    const LineTarget target = lineTarget(host, line);
    const MailboxRecord* mailbox = target.mailbox;
    if (mailbox == nullptr) return state;
    state.show = true;

    const SettingsRecord& settings = host.model().settings;
    const bool deleteAllowed = settings.bDisableDelete == 0;
    state.disabledChecked = mailbox->bDisabled != 0;
    // A web mail mailbox loses only the single-message delete; deleteAllEnabled depends on the
    // setting alone.
    state.deleteMessageEnabled = deleteAllowed && !isWebMailKind(mailbox->cKind);
    state.startwebVisible = isWebMailKind(mailbox->cKind);
    state.deleteAllEnabled = deleteAllowed;

    // A mailbox's own line has no message, so this overrides the enable state set above and skips
    // the tag lookup.
    if (target.message < 0) {
        state.deleteMessageChecked = false;
        state.deleteMessageEnabled = false;
    } else {
        state.deleteMessageChecked =
            isMarkedTag(host.headerStore().getTag(target.storeMailbox, target.message));
    }
    return state;
}

}  // namespace prv
