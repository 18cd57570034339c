#include "platform/language/shared_library.h"

#include <cstring>
#include <dlfcn.h>
#include <utility>

namespace prv {

SharedLibrary::SharedLibrary(const std::string& path) {
    if (path.find('/') == std::string::npos) return;
    // RTLD_NOW: a library with unresolved symbols fails here, not in a call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

SharedLibrary::~SharedLibrary() { close(); }

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

prv_text_function SharedLibrary::textFunction(const char* exportName) const {
    if (!handle_) return nullptr;
    void* symbol = dlsym(handle_, exportName);
    prv_text_function function = nullptr;
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

void SharedLibrary::close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace prv
