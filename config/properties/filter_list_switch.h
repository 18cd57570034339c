#pragma once
// One list editor for three filter lists (from, to, subject): the lists are
// worked on in copies, and the editor's lines go into the list that is
// showing whenever another list is chosen and on Apply.
#include <array>
#include <string>
#include <vector>

#include "core/settings/settings_model.h"

namespace prv {

class FilterListSwitch {
public:
    static constexpr int kFrom = 0;
    static constexpr int kTo = 1;
    static constexpr int kSubject = 2;

    // Copies of the three lists; the from list is showing. Returns its lines.
    const TextList& load(const TextList& from, const TextList& to, const TextList& subject);
    // Keeps the editor's lines in the showing list, then shows the list of
    // that field (0 to 2; others are ignored). Returns the lines to show.
    const TextList& switchTo(int field, const TextList& editorLines);
    // Keeps the editor's lines in the showing list and copies all three out.
    void store(const TextList& editorLines, TextList& from, TextList& to, TextList& subject);

    int current() const { return current_; }

private:
    std::array<TextList, 3> lists_;
    int current_ = kFrom;
};

}  // namespace prv
