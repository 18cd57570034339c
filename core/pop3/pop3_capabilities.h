#pragma once
// What a POP3 server said it can do in its CAPA response (RFC 2449), read
// once per session and consulted by every later step. A server that does not
// know CAPA ("-ERR") has no capabilities: it gets the plain conversation.
#include <string>
#include <string_view>
#include <vector>

namespace prv {

struct Pop3Capabilities {
    bool answered = false;  // CAPA was answered "+OK"
    bool stls = false;        // RFC 2595
    bool pipelining = false;  // RFC 2449 section 6.6
    bool uidl = false;
    bool top = false;
    bool user = false;
    bool utf8 = false;         // RFC 6856
    bool respCodes = false;
    bool authRespCode = false;
    std::vector<std::string> sasl;  // mechanisms, upper case, in the server's order
    // Every capability line as sent, without its line end, in order.
    std::vector<std::string> lines;

    // True when some line's first word is `name` (case-insensitive).
    bool has(std::string_view name) const;
    // The words after `name` on its line; empty when absent.
    std::vector<std::string> argumentsOf(std::string_view name) const;
};

// Reads a complete CAPA response: its "+OK" status line, the capability
// lines and the "." line. Dot-stuffed lines are unstuffed.
Pop3Capabilities readPop3Capabilities(std::string_view response);

}  // namespace prv
