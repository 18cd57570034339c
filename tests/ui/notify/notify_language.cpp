// A language library for the message window tests.
#include "platform/language/language_library_abi.h"
#include "tests/platform/language/test_language.h"

namespace {
// Pairs of English caption and Swedish answer in UTF-8 bytes; translate() searches one way and
// translate_back() the other.
const test_language::Entry kTable[] = {
    {PRV_ASK_LANGUAGE, "Svenska"},
    {"&Start E-mail program", "&Starta e-postprogrammet f\xC3\xB6r att l\xC3\xA4sa den nya posten"},
    {"&Close", "&St\xC3\xA4ng"},
};
char answer[256];
}  // namespace

// C linkage keeps both names unmangled, so they can be found by name in the loaded library.
extern "C" const char* translate(const char* english) { return test_language::lookUp(kTable, answer, english, false); }
extern "C" const char* translate_back(const char* translated) { return test_language::lookUp(kTable, answer, translated, true); }
