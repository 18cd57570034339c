/*
 * Adds each NUL as a single character, since a string literal would end at it.
 */
#include "core/smtp/sasl_text.h"

namespace prv {

std::string saslPlainResponse(std::string_view user, std::string_view password) {
    std::string message;
    message += '\0';
    message += user;
    message += '\0';
    message += password;
    return base64Encoded(message);
}

}  // namespace prv
