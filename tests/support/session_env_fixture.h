#pragma once
// Everything a mailbox session works on, owned in one place for a test.
#include <string_view>

#include "core/ports/translator.h"
#include "core/session/session_env.h"

namespace prv::test {

struct SessionEnvFixture {
    SettingsModel model;
    CheckTally tally;
    HeaderStore currentStore;
    HeaderStore previousStore;
    HeaderLines lines;
    ReplyQueue replies;
    ProtocolLog log;  // off unless a test assigns one
    IdentityTranslator tr;
    SessionEnv env{model, tally, currentStore, previousStore, lines, replies, log, tr};

    MailboxRecord& addMailbox(std::string_view name, char kind, std::string_view user,
                              std::string_view pass) {
        MailboxRecord& mb = model.mailboxes.emplace_back();
        mb.sName = name;
        mb.cKind = kind;
        mb.sUser = user;
        mb.sPass = pass;
        return mb;
    }
};

}  // namespace prv::test
