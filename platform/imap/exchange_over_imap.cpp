#include "platform/imap/exchange_over_imap.h"

#include "platform/qt/qt_socket.h"
#include "platform/registry/config_paths.h"

namespace prv {

std::string defaultImapProfilesPath() { return userConfigDirectory() + "/imap-profiles"; }

ExchangeOverImap::ExchangeOverImap(const ProtocolLog& log, EventLoop& loop, std::string dataDir,
                                   std::string profilesPath)
    : sessions_(ImapExchangeOptions{
          std::move(profilesPath),
          log.enabled() ? ImapTrafficLog([&log, &loop](std::string_view tag, std::string_view text) {
              // The editor lists off the window's thread; the log is the
              // cycle's, written in order on its thread.
              loop.post([&log, tag = std::string(tag), text = std::string(text)] { log.log(tag, 0, text); });
          })
                        : ImapTrafficLog(),
          30, [this] { return chooser_ ? chooser_() : std::nullopt; }}),
      checker_([] { return std::make_unique<QtSocket>(); }, loop, std::move(dataDir), sessions_.options().profilesPath) {}

}  // namespace prv
