#pragma once
// The short list that chooses which filter list the editor beside it shows.
#include "core/ports/translator.h"

class QListWidget;
class QWidget;

namespace prv {

QListWidget* newFieldChoice(QWidget* owner, const char* name);
// "from these addresses", "to these addresses", "with these subjects",
// translated.
void fillFieldChoices(QListWidget* list, Translator& tr);

}  // namespace prv
