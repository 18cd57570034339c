// The shared library loaded by path and its exports found by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "tests/platform/progman/xdg_test_home.h"

namespace {

const char* const kExports[] = {"pmCreateGroup", "pmDeleteGroup", "pmShowGroup", "pmAddItem",  "pmDeleteItem",
                                "pmReplaceItem", "pmReload",      "pmExit",      "pmGetGroups"};

// Holds the library open for as long as the object lives. Function pointers from find must not be
// called after that.
class LoadedLibrary {
public:
    // RTLD_NOW resolves the library's functions at once, so a missing one fails here and not in
    // the middle of a later call.
    LoadedLibrary() : handle_(::dlopen(GRPDDE32_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (handle_) ::dlclose(handle_);
    }
    // A copy would close the same handle a second time.
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    template <typename Function>
    Function* find(const char* name) const {
        // dlsym knows only the name, so the caller must give the right signature; a wrong one is
        // not noticed here. An unknown name gives null.
        return reinterpret_cast<Function*>(::dlsym(handle_, name));
    }

private:
    void* handle_;
};

TEST(Grpdde32Loaded, ExportsAreFoundByNameAndWork) {
    // Declared before the library, so it is destroyed after the library has been closed.
    prv::test::XdgTestHome home;
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded()) << ::dlerror();
    for (const char* name : kExports) EXPECT_NE(library.find<void>(name), nullptr) << name;

    auto createGroup = library.find<int32_t(const char*, const char*)>("pmCreateGroup");
    auto addItem = library.find<int32_t(const char*, const char*, const char*, uint32_t, const char*)>("pmAddItem");
    auto getGroups = library.find<char*()>("pmGetGroups");
    ASSERT_TRUE(createGroup && addItem && getGroups);
    EXPECT_EQ(createGroup("Loaded", ""), 1);
    EXPECT_EQ(addItem("/bin/true", "Item", "", 0, ""), 1);
    EXPECT_TRUE(std::filesystem::exists(home.dataHome() / "applications/progman-loaded-item.desktop"));
    char* groups = getGroups();
    ASSERT_NE(groups, nullptr);
    // Startup is listed although only Loaded was created here.
    EXPECT_STREQ(groups, "Loaded\r\nStartup\r\n");
    std::free(groups);
}

TEST(Grpdde32Loaded, ExportsNothingButTheCommands) {
    // popen hands the line to a shell, so the quotes keep a path with spaces in one piece.
    const std::string command = std::string("nm -D --defined-only '") + GRPDDE32_LIBRARY + "'";
    std::FILE* nm = ::popen(command.c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> exported;
    char line[4096];
    while (std::fgets(line, sizeof line, nm)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        // The name is the last field of an nm line, after the address and the type letter. Without
        // a space npos + 1 wraps to 0 and the whole line is taken.
        exported.insert(text.substr(text.find_last_of(' ') + 1));
    }
    ASSERT_EQ(::pclose(nm), 0);
    // Comparing whole sets catches an extra exported symbol as well as a missing one.
    EXPECT_EQ(exported, std::set<std::string>(std::begin(kExports), std::end(kExports)));
}

}  // namespace
