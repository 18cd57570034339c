#pragma once
// Recipients as the reply queue holds them ("Jane <jane@x.example>" or a bare
// address) and as "RCPT TO:" carries them.
#include <string>
#include <string_view>

namespace prv {

// Drops everything up to and including the first "<", then everything from
// the first ">" on: "Jane <jane@x.example>" gives "jane@x.example".
std::string shortenRecipient(std::string_view recipient);

// True when the shortened address can stand between "<" and ">" of one
// command line: not empty, no blank, no angle bracket, no line break or NUL.
bool isSendableAddress(std::string_view address);

}  // namespace prv
