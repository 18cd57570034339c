#pragma once
// The IMAP connections come from a module of their own (libprvimap.so in
// the program directory), opened the first time an Exchange mailbox is
// checked, tested or browsed: the IMAP and TLS libraries it brings are never
// loaded for anyone else.
#include <memory>
#include <string>

#include "platform/imap/imap_client.h"
#include "platform/modules/program_module.h"

namespace prv {

inline constexpr char kImapModuleFile[] = "libprvimap.so";
// Its one export; the name changes with the interface, so that a module of
// another build is refused rather than called.
inline constexpr char kNewImapClientExport[] = "prv_new_imap_client_v1";
extern "C" {
using NewImapClientFunction = ImapClient* (*)(const ImapTrafficLog* log, int timeoutSeconds);
}

class ImapModule {
public:
    // The module in directory (ending in "/"); the program directory when empty.
    explicit ImapModule(const std::string& directory = {});

    // Opens the module on the first call. False when it cannot be opened:
    // error() says why.
    bool available();
    // A new connection; nullptr when the module is not available.
    std::unique_ptr<ImapClient> newClient(ImapTrafficLog log = {}, int timeoutSeconds = 30);
    std::string error() const { return module_.error(); }

private:
    ProgramModule module_;
};

}  // namespace prv
