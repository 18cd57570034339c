/*
 * Turns a secret's kind into its fixed keyword; a value outside the four enumerators falls through
 * the switch and gives "password".
 */
#include "core/ports/secret_store.h"

namespace prv {

std::string_view secretKindKeyword(SecretKind kind) {
    switch (kind) {
        case SecretKind::MailboxPassword: return "password";
        case SecretKind::RefreshToken: return "refresh-token";
        case SecretKind::SubmissionPassword: return "smtp-password";
        case SecretKind::DialUpPassword: return "dial-up-password";
    }
    return "password";
}

}  // namespace prv
