#pragma once
// A shared library opened with dlopen, closed when the object goes.
#include <string>

#include "platform/language/language_library_abi.h"

namespace prv {

class SharedLibrary {
public:
    SharedLibrary() = default;
    // Opens the file at path (which must hold a "/", so that no search path
    // is used). Leaves the object closed when the file is no loadable library.
    explicit SharedLibrary(const std::string& path);
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return handle_ != nullptr; }
    // The export as a text function; nullptr when it is missing.
    prv_text_function textFunction(const char* exportName) const;
    void close();

private:
    void* handle_ = nullptr;
};

}  // namespace prv
