/* What a language library of Parvolant 32 exports.
 *
 * A language library is a shared library ("*.so") in the program directory.
 * It exports, with C linkage and default visibility:
 *
 *   const char* translate(const char* english);
 *       The translation of an English text, or the text itself when the
 *       library has none. Called with "ASK_LANGUAGE" it returns the
 *       language's display name; a library that returns "ASK_LANGUAGE"
 *       unchanged is not a language library.
 *
 *   const char* translate_back(const char* translated);
 *       The English text of a translation, or the text itself.
 *
 * Texts are zero-terminated. A returned text must stay valid until the next
 * call into the library; the program copies it at once. Calls come from one
 * thread at a time.
 */
#ifndef PRV_LANGUAGE_LIBRARY_ABI_H
#define PRV_LANGUAGE_LIBRARY_ABI_H

#define PRV_ASK_LANGUAGE "ASK_LANGUAGE"
#define PRV_TRANSLATE_EXPORT "translate"
#define PRV_TRANSLATE_BACK_EXPORT "translate_back"

#ifdef __cplusplus
extern "C" {
#endif

typedef const char* (*prv_text_function)(const char* text);

const char* translate(const char* english);
const char* translate_back(const char* translated);

#ifdef __cplusplus
}
#endif

#endif
