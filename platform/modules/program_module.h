#pragma once
// A part of the program built as a shared module of its own (see
// cmake/program_module.cmake), so that libraries only some users need are
// loaded only for them. A module lies in the program directory; it is opened
// the first time it is asked for and, once open, stays so until the process
// ends: the libraries it brings keep threads and state of their own.
#include <cstring>
#include <mutex>
#include <string>

namespace prv {

class ProgramModule {
public:
    // fileName in directory (ending in "/"). Nothing is opened yet.
    ProgramModule(std::string directory, std::string fileName);
    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;

    // The address of the module's export, opening the module on the first
    // call; nullptr when the module cannot be opened or lacks the export, and
    // error() says why. Opening is tried once; any thread may ask.
    void* symbol(const std::string& exportName);
    std::string error() const;

private:
    const std::string path_;
    mutable std::mutex mutex_;
    bool tried_ = false;
    void* handle_ = nullptr;  // guarded by mutex_
    std::string error_;       // guarded by mutex_
};

// A function export of the module as the function type it has.
template <typename Function>
Function moduleFunction(ProgramModule& module, const std::string& exportName) {
    void* address = module.symbol(exportName);
    Function function = nullptr;
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof function);
    return function;
}

}  // namespace prv
