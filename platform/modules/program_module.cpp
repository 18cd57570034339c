#include "platform/modules/program_module.h"

#include <dlfcn.h>

#include <utility>

namespace prv {

ProgramModule::ProgramModule(std::string directory, std::string fileName)
    : path_(std::move(directory) + std::move(fileName)) {}

void* ProgramModule::symbol(const std::string& exportName) {
    std::lock_guard lock(mutex_);
    if (!std::exchange(tried_, true)) {
        // Only a path is opened: a bare name would be looked for on the
        // library path. RTLD_NOW: a module whose libraries are missing fails
        // here, not in a call halfway through a check. RTLD_NODELETE: it is
        // never unloaded.
        handle_ = path_.find('/') == std::string::npos ? nullptr
                                                        : dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle_) {
            const char* why = dlerror();
            error_ = why ? why : path_ + ": cannot be opened";
        }
    }
    if (!handle_) return nullptr;
    dlerror();
    void* address = dlsym(handle_, exportName.c_str());
    if (!address) error_ = path_ + ": no " + exportName;
    return address;
}

std::string ProgramModule::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace prv
