#pragma once
// The lines that tell the user which queued mail did not go after a check,
// and why; shown as information lines of the header window.
#include <string>
#include <vector>

#include "core/base/host_port.h"

namespace prv {

class SmtpSender;
class Translator;

// One line for each mail that did not go, then one for a conversation that
// failed, naming the server ("Couldn't send mail through host:port: why").
std::vector<std::string> sendingReport(const SmtpSender& sender, const HostPort& server,
                                       Translator& tr);

}  // namespace prv
