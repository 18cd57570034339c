#pragma once
// What every mailbox session works on during a check: the configuration, the
// tally, the header stores, the header lines and the reply queue.
#include <optional>
#include <string_view>

#include "core/session/check_tally.h"
#include "core/session/header_lines.h"
#include "core/session/header_store.h"
#include "core/session/protocol_log.h"
#include "core/session/session_channel.h"
#include "core/settings/settings_model.h"

namespace prv {

class Translator;

struct SessionEnv {
    SettingsModel& model;
    CheckTally& tally;
    HeaderStore& currentStore;
    HeaderStore& previousStore;
    HeaderLines& lines;
    ReplyQueue& replies;
    const ProtocolLog& log;
    Translator& tr;
};

// Ends the current mailbox's session with an error: the title line becomes
// "<name>  ( Error )", then a blank line, the message, "Error: <response
// without its line end>" when a response is given, and a blank line; "MER"
// is logged; an open connection is closed at once and the walk goes on.
// Notes in the tally that mailbox m failed for the (translated) reason.
void noteMailboxFailure(SessionEnv& env, int mailbox, std::string_view reason);

void reportSessionError(SessionEnv& env, SessionChannel& channel, int mailbox,
                        std::string_view message, std::optional<std::string_view> response);

// The mailbox's title line becomes "<name>  ( Error )", as the error report
// makes it.
void showMailboxFailed(SessionEnv& env, int mailbox);

}  // namespace prv
