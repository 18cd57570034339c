// A language library for the main window tests: captions of the window and
// its menu, and the texts the window sets while it runs.
#include "platform/language/language_library_abi.h"
#include "tests/platform/language/test_language.h"

namespace {
const test_language::Entry kTable[] = {
    {PRV_ASK_LANGUAGE, "Svenska"},
    {"&Close", "&St\xC3\xA4ng"},
    {"Close", "Avsluta"},
    {"Check mailboxes", "Kontrollera brevl\xC3\xA5""dor"},
    {"Check &Mailboxes", "Kontrollera &brevl\xC3\xA5""dor"},
    {"Update Mailbo&xes", "Uppdatera brevl\xC3\xA5""do&r"},
    {"Update &Mailboxes", "Uppdatera &brevl\xC3\xA5""dor"},
    {"Your mailbox hasn't been checked yet", "Brevl\xC3\xA5""dan \xC3\xA4r inte kontrollerad"},
    {"Parvolant is suspended!", "Parvolant vilar!"},
};
char answer[256];
}  // namespace

extern "C" const char* translate(const char* english) { return test_language::lookUp(kTable, answer, english, false); }
extern "C" const char* translate_back(const char* translated) { return test_language::lookUp(kTable, answer, translated, true); }
