#pragma once
// At the end of the program: a connection the program dialled is hung up
// once the user agrees; one the user made is left alone without a question.
#include <functional>
#include <string>

#include "core/ports/dial_up.h"
#include "core/ports/translator.h"

namespace prv {

// Asks the question with its caption; true for Yes.
using AskYesNo = std::function<bool(const std::string& question, const std::string& caption)>;

// done runs with the hang-up's result, or " " when nothing was hung up.
void hangUpAtEnd(DialUp& dialUp, Translator& tr, const AskYesNo& ask, DialUp::HangUpDone done);

}  // namespace prv
