// A language library for the properties dialog tests.
#include "platform/language/language_library_abi.h"
#include "tests/platform/language/test_language.h"

namespace {
// The accented letters are spelled as UTF-8 bytes, \xC3\xA5 for å. A hex escape takes in every hex
// digit after it, so one followed by a letter from a to f needs the literal split.
const test_language::Entry kTable[] = {
    {PRV_ASK_LANGUAGE, "Svenska"},
    {"Properties", "Egenskaper"},
    {"&Cancel", "&Avbryt"},
    {"Misc", "Diverse"},
    {"View headers", "Visa brevhuvuden"},
    {"Monday", "M\xC3\xA5ndag"},
    {"from these addresses", "fr\xC3\xA5n dessa adresser"},
    {"You must enter your main e-mail address!", "Du m\xC3\xA5ste ange din e-postadress!"},
};
char answer[256];
}  // namespace

// The last argument sets the direction: false looks up English text, true a translated one.
extern "C" const char* translate(const char* english) { return test_language::lookUp(kTable, answer, english, false); }
extern "C" const char* translate_back(const char* translated) { return test_language::lookUp(kTable, answer, translated, true); }
