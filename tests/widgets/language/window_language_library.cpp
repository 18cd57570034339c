// A language library for the test window, built once per language:
// TEST_LANGUAGE names the column of captions.h, TEST_LANGUAGE_NAME the answer
// to "ASK_LANGUAGE".
#include <cstring>

#include "platform/language/language_library_abi.h"
#include "tests/widgets/language/captions.h"

extern "C" const char* translate(const char* english) {
    if (std::strcmp(english, PRV_ASK_LANGUAGE) == 0) return TEST_LANGUAGE_NAME;
    for (const captions::Caption* caption : captions::kAll) {
        if (std::strcmp(english, caption->english) == 0) return caption->TEST_LANGUAGE;
    }
    return english;
}

extern "C" const char* translate_back(const char* translated) {
    for (const captions::Caption* caption : captions::kAll) {
        if (std::strcmp(translated, caption->TEST_LANGUAGE) == 0) return caption->english;
    }
    return translated;
}
