/*
 * Lets one editor serve three lists by saving its lines into the showing list before changing or
 * copying.
 */
#include "config/properties/filter_list_switch.h"

namespace prv {

const TextList& FilterListSwitch::load(const TextList& from, const TextList& to, const TextList& subject) {
    lists_ = {from, to, subject};
    current_ = kFrom;
    return lists_[kFrom];
}

const TextList& FilterListSwitch::switchTo(int field, const TextList& editorLines) {
    lists_[current_] = editorLines;
    // Saving comes first, while current_ still names the old list; field -1 leaves it showing.
    if (field >= kFrom && field <= kSubject) current_ = field;
    return lists_[current_];
}

void FilterListSwitch::store(const TextList& editorLines, TextList& from, TextList& to, TextList& subject) {
    lists_[current_] = editorLines;
    from = lists_[kFrom];
    to = lists_[kTo];
    subject = lists_[kSubject];
}

}  // namespace prv
