// A library of the program directory that is no language library (like a
// helper library): it answers every text, "ASK_LANGUAGE" too, unchanged.
#include "platform/language/language_library_abi.h"

extern "C" const char* translate(const char* english) { return english; }
