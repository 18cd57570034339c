#pragma once
// The text of the automatic reply to rejected mail ("prvlnrej.txt").
#include <string>
#include <string_view>

#include "core/ports/translator.h"

namespace prv {

// Used when "prvlnrej.txt" is absent; its sentences pass through the translator.
std::string defaultRejectReplyText(Translator& translator);

// Every line of the file, each followed by CR LF.
std::string readRejectReplyText(std::string_view fileText);

}  // namespace prv
