/*
 * Fetches the client factory from the separately loaded module and wraps what it makes in a
 * unique_ptr.
 */
#include "platform/imap/imap_module.h"

#include "platform/paths/program_paths.h"

namespace prv {

ImapModule::ImapModule(const std::string& directory)
    : module_(directory.empty() ? executableDirectory() : directory, kImapModuleFile) {}

bool ImapModule::available() { return moduleFunction<NewImapClientFunction>(module_, kNewImapClientExport) != nullptr; }

std::unique_ptr<ImapClient> ImapModule::newClient(ImapTrafficLog log, int timeoutSeconds) {
    const auto make = moduleFunction<NewImapClientFunction>(module_, kNewImapClientExport);
    if (!make) return nullptr;
    // The factory copies the log it is pointed to, so passing a local's address is enough.
    return std::unique_ptr<ImapClient>(make(&log, timeoutSeconds));
}

}  // namespace prv
