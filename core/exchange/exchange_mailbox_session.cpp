/*
 * Runs one Exchange mailbox's check as part of the cycle: start() wires the check's callbacks to
 * the channel, which must outlive the check, and any end but Abandoned moves the cycle on.
 */
#include "core/exchange/exchange_mailbox_session.h"

namespace prv {

void ExchangeMailboxSession::start(int mailbox, SessionEnv& env, SessionChannel& channel) {
    env_ = &env;
    mailbox_ = mailbox;
    check_.check(mailbox,
                 ExchangeCheckContext{env, [&channel] { channel.keepAlive(); },
                                      [&channel](const CertificateReport& report) { channel.certificateRefused(report); }},
                 [&channel](ExchangeMailboxCheck::Result result) {
                     if (result != ExchangeMailboxCheck::Result::Abandoned) channel.startNextMailbox();
                 });
}

bool ExchangeMailboxSession::abort(const SessionEnd& end) {
    // env_ is null until the first start(), so an earlier abort posts nothing.
    if (env_) env_->lines.post(end.text, mailboxLineCode(mailbox_));
    check_.abort();
    return true;
}

}  // namespace prv
