// A language library for the dialog tests: the texts the dialogs translate
// themselves, and some captions that show the whole window was translated.
#include "platform/language/language_library_abi.h"
#include "tests/platform/language/test_language.h"

namespace {
const test_language::Entry kTable[] = {
    {PRV_ASK_LANGUAGE, "Svenska"},
    {"The URL is:", "Adressen \xC3\xA4r:"},
    {"&Continue", "&Forts\xC3\xA4tt"},
    {"&Close", "&St\xC3\xA4ng"},
    {"Click here to start your browser!", "Klicka h\xC3\xA4r!"},
    {"About Parvolant 32", "Om Parvolant 32"},
    {"Send Mail To Author", "Skriv till upphovsmannen"},
    {"Subject:", "\xC3\x84mne:"},
    {"&Send", "&Skicka"},
    {"&Cancel", "&Avbryt"},
    {"Parvolant News!", "Parvolant-nytt!"},
    {"Newsflash!", "Nyheter!"},
};
char answer[256];
}  // namespace

extern "C" const char* translate(const char* english) { return test_language::lookUp(kTable, answer, english, false); }
extern "C" const char* translate_back(const char* translated) { return test_language::lookUp(kTable, answer, translated, true); }
