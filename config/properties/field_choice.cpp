/*
 * Creates and fills a single-selection list of filter kinds, whose rows follow the order of kFrom,
 * kTo and kSubject in FilterListSwitch.
 */
#include "config/properties/field_choice.h"

#include <QListWidget>

#include "config/properties/page_controls.h"
#include "widgets/common/display_text.h"

namespace prv {

// Three entries, always all visible; the editor takes the rest.
QListWidget* newFieldChoice(QWidget* owner, const char* name) {
    QListWidget* list = newList(owner, name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const int rows = list->fontMetrics().height() * 3 + 4 * list->frameWidth() + 6;
    list->setFixedHeight(rows);
    return list;
}

void fillFieldChoices(QListWidget* list, Translator& tr) {
    // Clearing first lets the list be filled again without doubled entries.
    list->clear();
    for (const char* entry : {"from these addresses", "to these addresses", "with these subjects"}) {
        list->addItem(displayText(tr.translate(entry)));
    }
}

}  // namespace prv
