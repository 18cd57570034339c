/*
 * Cuts a recipient down to its bare address and checks that the result fits in a command line.
 */
#include "core/smtp/smtp_address.h"

#include "core/session/session_channel.h"

namespace prv {

std::string shortenRecipient(std::string_view recipient) {
    if (const std::size_t open = recipient.find('<'); open != std::string_view::npos) {
        recipient.remove_prefix(open + 1);
    }
    if (const std::size_t close = recipient.find('>'); close != std::string_view::npos) {
        recipient = recipient.substr(0, close);
    }
    return std::string(recipient);
}

bool isSendableAddress(std::string_view address) {
    return !address.empty() && isSingleLine(address) &&
           address.find_first_of(" \t<>") == std::string_view::npos;
}

}  // namespace prv
