#include "platform/language/language_list.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/language/language_library.h"
#include "platform/language/shared_library.h"

namespace prv {

namespace {

constexpr std::string_view kLibrarySuffix = ".so";

bool hasLibrarySuffix(const std::string& name) {
    return name.size() > kLibrarySuffix.size() && name.ends_with(kLibrarySuffix);
}

std::vector<std::filesystem::path> libraryFiles(const std::string& programDir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(programDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (hasLibrarySuffix(name) && isLanguageFileName(name) && it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The library's display name, or "" when it is no language library.
std::string askLanguage(const std::filesystem::path& file) {
    const SharedLibrary library(std::filesystem::absolute(file).string());
    const prv_text_function translate = library.textFunction(PRV_TRANSLATE_EXPORT);
    if (!translate) return {};
    const char* answer = translate(PRV_ASK_LANGUAGE);
    if (!answer || std::strcmp(answer, PRV_ASK_LANGUAGE) == 0) return {};
    return answer;
}

}  // namespace

LanguageChoices listLanguages(const std::string& programDir) {
    LanguageChoices choices;
    choices.displayNames.push_back("English");
    choices.fileNames.push_back("");
    for (const auto& file : libraryFiles(programDir)) {
        std::string name = askLanguage(file);
        if (name.empty()) continue;
        choices.displayNames.push_back(std::move(name));
        choices.fileNames.push_back(file.filename().string());
    }
    return choices;
}

}  // namespace prv
