/*
 * Checks how texts are translated through a shared library chosen by file name. Choosing a
 * language only notes the name; the first translation loads the library, and choosing another
 * unloads it. Any text that cannot be translated comes back unchanged, so the program falls back
 * to English. The tests ask the dynamic loader itself what is in the process, which means that a
 * library left open by one test would upset the later ones.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

#include "platform/language/language_library.h"

namespace prv {
namespace {

const std::string kProgramDir = PRV_TEST_PROGRAM_DIR;

// Asks the dynamic loader itself whether the library is in the process.
bool loadedInProcess(const std::string& fileName) {
    // RTLD_NOLOAD yields a handle only for a library already in the process and does not bring one
    // in.
    void* handle = dlopen((kProgramDir + "/" + fileName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    // A successful dlopen adds a reference even with RTLD_NOLOAD; if it were kept, the library
    // could not unload and the switching test would fail.
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST(LanguageLibrary, EnglishWithoutLibrary) {
    LanguageLibrary language(kProgramDir);
    EXPECT_EQ(language.translate("Error"), "Error");
    EXPECT_EQ(language.translateBack("Fel"), "Fel");
    EXPECT_FALSE(language.isLoaded());
    EXPECT_EQ(language.libraryPath(), "");
}

TEST(LanguageLibrary, TranslatesBothWaysThroughTheLibrary) {
    LanguageLibrary language(kProgramDir);
    ASSERT_TRUE(language.setLanguage("swedish_language.so"));
    const std::string error = language.translate("Error");
    const std::string cancel = language.translate("Cancel");
    // The library reuses one buffer; each answer was copied when it came.
    EXPECT_EQ(error, "Fel");
    EXPECT_EQ(cancel, "Avbryt");
    EXPECT_EQ(language.translate("No translation for this"), "No translation for this");
    EXPECT_EQ(language.translateBack("Avbryt"), "Cancel");
    EXPECT_EQ(language.translateBack("Okänd"), "Okänd");
    EXPECT_EQ(language.libraryPath(), kProgramDir + "/swedish_language.so");
}

TEST(LanguageLibrary, LoadsOnFirstTranslationAndStaysLoaded) {
    LanguageLibrary language(kProgramDir);
    language.setLanguage("swedish_language.so");
    EXPECT_FALSE(language.isLoaded());
    EXPECT_FALSE(loadedInProcess("swedish_language.so"));
    language.translate("Error");
    EXPECT_TRUE(language.isLoaded());
    EXPECT_TRUE(loadedInProcess("swedish_language.so"));
    language.translateBack("Fel");
    EXPECT_TRUE(loadedInProcess("swedish_language.so"));
}

TEST(LanguageLibrary, SwitchingUnloadsTheOldLibrary) {
    LanguageLibrary language(kProgramDir);
    language.setLanguage("swedish_language.so");
    EXPECT_EQ(language.translate("Error"), "Fel");

    language.setLanguage("danish_language.so");
    // Checked before the next translation, so the unloading must happen in setLanguage itself.
    EXPECT_FALSE(loadedInProcess("swedish_language.so"));
    EXPECT_EQ(language.translate("Error"), "Fejl");

    language.setLanguage("");
    EXPECT_FALSE(loadedInProcess("danish_language.so"));
    EXPECT_EQ(language.translate("Error"), "Error");
}

TEST(LanguageLibrary, UnusableLibraryLeavesTextsEnglish) {
    for (const char* fileName : {"missing.so", "broken.so", "readme.txt", "without_exports.so"}) {
        SCOPED_TRACE(fileName);
        LanguageLibrary language(kProgramDir);
        // True means only that the name is acceptable; whether the file can be used shows at the
        // first translation, which here falls back to English.
        EXPECT_TRUE(language.setLanguage(fileName));
        EXPECT_EQ(language.translate("Error"), "Error");
        EXPECT_EQ(language.translateBack("Fel"), "Fel");
    }
}

TEST(LanguageLibrary, NameLeavingTheProgramDirectoryIsRefused) {
    for (const char* fileName : {"../language/swedish_language.so", "sub/swedish_language.so",
                                 "/tmp/swedish_language.so", ".."}) {
        SCOPED_TRACE(fileName);
        LanguageLibrary language(kProgramDir);
        // A working language is set first to show that a refused name also clears the earlier
        // choice instead of leaving Swedish active.
        language.setLanguage("swedish_language.so");
        EXPECT_FALSE(language.setLanguage(fileName));
        EXPECT_EQ(language.languageFileName(), "");
        EXPECT_EQ(language.translate("Error"), "Error");
    }
}

TEST(LanguageLibrary, PlainFileNamesAreAccepted) {
    EXPECT_TRUE(isLanguageFileName(""));
    EXPECT_TRUE(isLanguageFileName("swedish.so"));
    EXPECT_FALSE(isLanguageFileName("a/b.so"));
    // Two leading dots are refused even without a slash.
    EXPECT_FALSE(isLanguageFileName("..so"));
    // The explicit length of 5 keeps the zero byte in the string. Read as a C string the name
    // would end after "a", so the check must look at the whole std::string.
    EXPECT_FALSE(isLanguageFileName(std::string("a\0.so", 5)));
}

}  // namespace
}  // namespace prv
