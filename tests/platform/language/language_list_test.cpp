/*
 * Checks the list of languages offered to the user: English first with an empty file name, then
 * each library that gives its own name when asked. Asking means loading, so the tests also check
 * that the listing leaves nothing loaded behind it and takes nothing away from a language in use.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/language/language_library.h"
#include "platform/language/language_list.h"

namespace prv {
namespace {

const std::string kProgramDir = PRV_TEST_PROGRAM_DIR;

using Names = std::vector<std::string>;

TEST(ListLanguages, EnglishFirstThenOnlyLanguageLibraries) {
    const LanguageChoices choices = listLanguages(kProgramDir);
    // Not listed: not_a_language.so (answers "ASK_LANGUAGE" unchanged),
    // without_exports.so, broken.so, readme.txt.
    EXPECT_EQ(choices.displayNames, (Names{"English", "Dansk", "Svenska"}));
    // Runs parallel to displayNames: the same index gives the file name to pass to setLanguage.
    EXPECT_EQ(choices.fileNames, (Names{"", "danish_language.so", "swedish_language.so"}));
}

TEST(ListLanguages, DirectoryWithoutLibrariesGivesOnlyEnglish) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "prv_no_languages";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(listLanguages(dir.string()).displayNames, Names{"English"});
    // A directory that does not exist counts as an empty one.
    EXPECT_EQ(listLanguages((dir / "missing").string()).fileNames, Names{""});
}

TEST(ListLanguages, LibrariesAreUnloadedAfterTheQuestion) {
    listLanguages(kProgramDir);
    void* handle = dlopen((kProgramDir + "/danish_language.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(handle, nullptr);
    if (handle) dlclose(handle);
}

TEST(ListLanguages, CurrentLanguageStaysLoaded) {
    LanguageLibrary language(kProgramDir);
    language.setLanguage("swedish_language.so");
    ASSERT_EQ(language.translate("Error"), "Fel");
    // The listing covers the Swedish library too, and closing it there must not unload it for the
    // object that still uses it.
    listLanguages(kProgramDir);
    EXPECT_TRUE(language.isLoaded());
    EXPECT_EQ(language.translate("Cancel"), "Avbryt");
}

}  // namespace
}  // namespace prv
