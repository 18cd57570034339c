/*
 * Takes each message of one mailbox's check through filters, store, header lines and tallies, and
 * tells the session whether to keep or delete it. begin resets the state and gathers the user's
 * marks from the previous store; record then runs once per message. For a deletion the session
 * calls removing, and later reports the outcome by its id through removed, notRemoved or
 * removalRefused. Messages are remembered by their order in the check, and positionNow turns that
 * into the store position left after earlier removals.
 */
#include "core/session/message_recorder.h"

#include <algorithm>
#include <climits>

#include "core/ports/translator.h"
#include "core/session/message_filters.h"
#include "core/text/header_text.h"
#include "core/text/text_match.h"

namespace prv {
namespace {

std::string decoded(const HeaderField& field) {
    if (!field.text) return {};
    return field.encoded ? decodeHeaderText(*field.text) : *field.text;
}

}  // namespace

// The limit is tested before adding, because the sum itself would overflow. INT_MAX - 1 and 3 give
// INT_MAX.
int saturatingAdd(int a, int b) {
    if (b > 0 && a > INT_MAX - b) return INT_MAX;
    return a + b;
}

int saturatingSub(int a, int b) { return b >= a ? 0 : a - b; }

MailboxRecord& MessageRecorder::record() {
    return env_->model.mailboxes[static_cast<std::size_t>(mailbox_)];
}

std::string MessageRecorder::tr(std::string_view english) const { return env_->tr.translate(english); }

// Must run before countIs, which overwrites iMsgCount: oldCount_ needs the count of the previous
// check. The last line posted so far becomes the title line that postTitle rewrites.
void MessageRecorder::begin(SessionEnv& env, int mailbox, RecordingRules rules) {
    env_ = &env;
    mailbox_ = mailbox;
    rules_ = rules;
    if (!rules_.asLine) rules_.asLine = &asOneLine;
    titleLine_ = env.lines.lastIndex();
    const bool valid = mailbox >= 0 && static_cast<std::size_t>(mailbox) < env.model.mailboxes.size();
    oldCount_ = valid ? record().iMsgCount : 0;
    recorded_ = 0;
    stopping_ = false;
    counted_ = false;
    removedBeforeCount_ = 0;
    removedCount_ = 0;
    lastEntry_ = -1;
    lastUserMarked_ = false;
    removals_.clear();
    removedEntries_.clear();
    collectMarks();
}

void MessageRecorder::collectMarks() {
    marks_.clear();
    marksByKey_.clear();
    previousKeyCount_.clear();
    const HeaderStore& previous = env_->previousStore;
    const int count = previous.countOf(mailbox_);
    for (int k = 0; k < count; ++k) {
        const std::string key = previous.getKey(mailbox_, k);
        // Counts every message, marked or not, before the filter below: a key shared with an
        // unmarked message is ambiguous too.
        ++previousKeyCount_[key];
        if (!previous.getTag(mailbox_, k).starts_with('!')) continue;
        marks_.push_back(Mark{k, key, previous.getUidl(mailbox_, k)});
    }
    for (std::size_t i = 0; i < marks_.size(); ++i) marksByKey_[marks_[i].key].push_back(i);
}

// Another client may have removed mail since the mark was set, so the
// marked message may stand at a lower number now: it is found by its key,
// the From and Date lines, and by its unique id when both checks have one.
// A key without id that several messages shared is trusted only in the
// mark's own place. A mark is used once, and only for a message within the
// count the mailbox had when the mark was set.
bool MessageRecorder::takeMark(int n, const std::string& key, const std::string& uid) {
    if (marks_.empty() || n > oldCount_) return false;
    const auto byKey = marksByKey_.find(key);
    if (byKey == marksByKey_.end()) return false;
    const bool unique = previousKeyCount_[key] == 1;
    for (std::size_t i : byKey->second) {
        Mark& mark = marks_[i];
        if (mark.used) continue;
        // When both sides have an id it alone decides, and the position does not matter. Otherwise
        // a shared key needs the old place: a mark at position 4 fits only message n = 5.
        if (!uid.empty() && !mark.uid.empty()) {
            if (mark.uid != uid) continue;
        } else if (!unique && mark.position != n - 1) {
            continue;
        }
        mark.used = true;
        return true;
    }
    return false;
}

// Tells beforehand whether a deletion is possible at all; it may be true though no message turns
// out to match.
bool MessageRecorder::mayDelete() const {
    return (rules_.rejects && env_->model.settings.bEmailRejection) || (rules_.marks && !marks_.empty());
}

MessageVerdict MessageRecorder::record(const MessageFacts& m) {
    const SettingsModel& model = env_->model;
    const SettingsRecord& s = model.settings;
    HeaderStore& store = env_->currentStore;
    const int n = ++recorded_;
    if (rules_.countAsItGoes) postTitle(n == 1 ? tr("1 message") : std::to_string(n) + " " + tr("messages"));

    const std::string to = decoded(m.to);
    const std::string from = decoded(m.from);
    const std::string date = decoded(m.date);
    const std::string subject = decoded(m.subject);
    // A field that is present but empty still gives its label, while a missing one gives an empty
    // string. The From and Date lines built here also form the key.
    const auto displayLine = [this](const HeaderField& field, std::string_view label, const std::string& value) {
        return field.text ? tr(label) + ":\t" + rules_.asLine(value) : std::string();
    };
    const std::string toLine = displayLine(m.to, "To", to);
    const std::string fromLine = displayLine(m.from, "From", from);
    const std::string dateLine = displayLine(m.date, "Date", date);
    const std::string subjectLine = displayLine(m.subject, "Subject", subject);
    const std::string toMatch = trimBlanks(rules_.asLine(to));
    const std::string fromMatch = trimBlanks(rules_.asLine(from));
    const std::string subjectMatch = trimBlanks(rules_.asLine(subject));

    CheckTally& tally = env_->tally;
    if (isImportantMessage(model, fromMatch, toMatch, subjectMatch)) {
        tally.importantCount = saturatingAdd(tally.importantCount, 1);
    }
    bool deleting = false;
    if (rules_.rejects && isRejectedMessage(model, fromMatch, toMatch, subjectMatch)) {
        deleting = true;
        // Answered at the raw header's address, unless the message is one
        // that must not be answered (RFC 3834).
        if (s.bAutoRespond) queueAutoReply(env_->replies, m.replied, model.rejectReplyText);
    }
    // Marked by the user in the previous check, if it is still the same message.
    const std::string key = fromLine + dateLine;
    // The mark is looked up even when the message is already rejected, so that it is used up and
    // notRemoved can restore it.
    lastUserMarked_ = rules_.marks && takeMark(n, key, m.uid);
    if (lastUserMarked_) deleting = true;

    const bool shown = !deleting || s.bShowDeleted;
    if (shown) post(" ");
    if (!m.entry) store.append(mailbox_, m.tag);
    // Without an entry given by the caller, the one just appended is the mailbox's last. After
    // earlier removals it can lie below n - 1, which is why lastEntry_ is kept separately.
    const int entry = m.entry ? *m.entry : store.countOf(mailbox_) - 1;
    lastEntry_ = n - 1;
    const std::string tag = store.getTag(mailbox_, entry);
    // The tag goes back unchanged; this call is there to set the key.
    store.set(mailbox_, entry, tag, key);
    if (!m.uid.empty()) store.setUidl(mailbox_, entry, m.uid);

    if (shown) {
        // Only a message that stays gets lines naming its store entry.
        const bool own = rules_.ownLines && !deleting;
        const auto postLine = [&](std::string text) {
            if (own) {
                env_->lines.postMessageLine(std::move(text), mailbox_, entry);
            } else {
                post(std::move(text));
            }
        };
        // A Subject holding a single blank is shown under WhenPresent and WhenNotEmpty, but not
        // under WhenNotBlank.
        const auto wanted = [this](bool on, const HeaderField& field, const std::string& value) {
            switch (rules_.shown) {
                case RecordingRules::Shown::WhenPresent: return on && field.text.has_value();
                case RecordingRules::Shown::WhenNotEmpty: return on && !value.empty();
                case RecordingRules::Shown::WhenNotBlank: return on && !trimBlanks(value).empty();
            }
            return false;
        };
        if (wanted(s.bShowTo, m.to, to)) postLine(toLine);
        if (wanted(s.bShowFrom, m.from, from)) postLine(fromLine);
        if (wanted(s.bShowDate, m.date, date)) postLine(dateLine);
        if (wanted(s.bShowSubject, m.subject, subject)) postLine(subjectLine);
        if (rules_.sizeLine && s.bShowSize) postLine(tr("Size") + ":\t" + tag + " bytes");
        for (const std::string& line : m.bodyLines) postLine(rules_.asLine(line));
    }
    // Stop outranks Delete: a message chosen for deletion is then not reported as such, though its
    // entry and lines are already recorded.
    if (stopping_) return MessageVerdict::Stop;
    return deleting ? MessageVerdict::Delete : MessageVerdict::Keep;
}

void MessageRecorder::postTitle(const std::string& state) {
    // If the title line is no longer in the list, the last line is taken instead. In an empty list
    // lastIndex is -1, which makes post append.
    const int line = titleLine_ >= 0 && titleLine_ < env_->lines.size() ? titleLine_ : env_->lines.lastIndex();
    env_->lines.post(record().sName.str() + "  ( " + state + " )", mailboxCode(), line);
}

void MessageRecorder::countIs(int count) {
    MailboxRecord& box = record();
    CheckTally& tally = env_->tally;
    box.iMsgCount = count;
    if (count != box.iPrevCount && count > 0) tally.newMail = true;
    box.iPrevCount = count;
    // What was removed before the count came is not waiting any more.
    tally.totalCount = saturatingSub(saturatingAdd(tally.totalCount, count), removedBeforeCount_);
    removedBeforeCount_ = 0;
    counted_ = true;
    postTitle(count == 0 ? tr("Empty") : count == 1 ? tr("1 message") : std::to_string(count) + " " + tr("messages"));
}

void MessageRecorder::headersFetched() {
    CheckTally& tally = env_->tally;
    tally.mailboxesWithHeaders = saturatingAdd(tally.mailboxesWithHeaders, 1);
    tally.lastMailboxWithHeaders = mailbox_;
}

// Call it right after record for the same message, as it takes over lastEntry_ and
// lastUserMarked_. The id returned is an index into removals_. The line stays -1 when deleted mail
// is not shown, and then no outcome replaces it.
int MessageRecorder::removing() {
    Removal removal{lastEntry_, lastUserMarked_, -1};
    if (env_->model.settings.bShowDeleted) {
        post(tr("Deleting message..."));
        removal.line = env_->lines.lastIndex();
    }
    removals_.push_back(removal);
    return static_cast<int>(removals_.size()) - 1;
}

void MessageRecorder::removalRefused(int id) {
    const int line = removals_[static_cast<std::size_t>(id)].line;
    if (line >= 0) env_->lines.post(tr("Failed to delete this message!"), mailboxCode(), line);
}

// removedEntries_ must be sorted. With entries 1 and 3 already removed, entry 5 now stands at
// position 3.
int MessageRecorder::positionNow(const Removal& removal) const {
    const auto before = std::lower_bound(removedEntries_.begin(), removedEntries_.end(), removal.entry);
    return removal.entry - static_cast<int>(before - removedEntries_.begin());
}

// Each id may be given only once: a repeated one would remove the neighbouring entry as well.
void MessageRecorder::removed(const std::vector<int>& ids) {
    if (ids.empty()) return;
    std::vector<const Removal*> done;
    for (int id : ids) done.push_back(&removals_[static_cast<std::size_t>(id)]);
    std::sort(done.begin(), done.end(), [](const Removal* a, const Removal* b) { return a->entry < b->entry; });
    std::vector<int> positions;
    for (const Removal* r : done) {
        if (r->line >= 0) env_->lines.post(tr("Message deleted!"), mailboxCode(), r->line);
        // Every position is worked out before anything is removed or added to removedEntries_, so
        // all of them refer to the same state of the store. Sorting by entry makes them ascending,
        // as messagesRemoved requires.
        positions.push_back(positionNow(*r));
    }
    // The store's positions close up from the back, and the lines' with them.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) env_->currentStore.remove(mailbox_, *it);
    env_->lines.messagesRemoved(mailbox_, positions);
    for (const Removal* r : done) {
        removedEntries_.insert(std::upper_bound(removedEntries_.begin(), removedEntries_.end(), r->entry), r->entry);
    }

    const int count = static_cast<int>(done.size());
    removedCount_ = saturatingAdd(removedCount_, count);
    MailboxRecord& box = record();
    box.iMsgCount = saturatingSub(box.iMsgCount, count);
    // Lowered too, so that the program's own deletions do not look like a change at the next
    // check: 5 with 2 removed gives 3, and a count of 3 then raises no newMail.
    box.iPrevCount = saturatingSub(box.iPrevCount, count);
    if (counted_) {
        env_->tally.totalCount = saturatingSub(env_->tally.totalCount, count);
    } else {
        // The total does not hold this mailbox's count yet; countIs subtracts these later.
        removedBeforeCount_ = saturatingAdd(removedBeforeCount_, count);
    }
}

void MessageRecorder::notRemoved(const std::vector<int>& ids) {
    if (ids.empty()) return;
    const std::string text = tr("Deletion not confirmed by the server!");
    bool posted = false;
    for (int id : ids) {
        const Removal& r = removals_[static_cast<std::size_t>(id)];
        if (r.line >= 0) {
            env_->lines.post(text, mailboxCode(), r.line);
            posted = true;
        }
        // The next check tries again; the key makes sure it is the same message.
        if (r.userMarked) {
            // The tag " 1234" becomes "! 1234" at the message's present position, and set without
            // a key leaves the key as it is. Rejected messages need no mark, as the filters test
            // them again.
            const int position = positionNow(r);
            const std::string tag = env_->currentStore.getTag(mailbox_, position);
            if (!tag.starts_with('!')) env_->currentStore.set(mailbox_, position, "!" + tag);
        }
    }
    // With no line of its own to replace, the failure is posted once for all the ids.
    if (!posted) post(text);
}

}  // namespace prv
