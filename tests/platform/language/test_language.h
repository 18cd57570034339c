#pragma once
// Shared by the test language libraries: a small table looked up both ways.
// The answer is written into one buffer that the next call overwrites, the
// least the library contract promises. The buffer belongs to each library
// (a static inside this inline function would be a unique symbol, and the
// loader never unloads a library holding one).
#include <cstddef>
#include <cstring>

namespace test_language {

struct Entry {
    const char* english;
    const char* translated;
};

template <std::size_t N, std::size_t M>
const char* lookUp(const Entry (&table)[N], char (&answer)[M], const char* text, bool back) {
    for (const Entry& entry : table) {
        const char* from = back ? entry.translated : entry.english;
        const char* to = back ? entry.english : entry.translated;
        if (std::strcmp(text, from) == 0) {
            std::strncpy(answer, to, sizeof answer - 1);
            return answer;
        }
    }
    return text;
}

}  // namespace test_language
