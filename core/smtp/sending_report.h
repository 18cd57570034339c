#pragma once
// The lines that tell the user which queued mail did not go after a check,
// and why; shown as information lines of the header window.
#include <string>
#include <vector>

namespace prv {

class SmtpSender;
class Translator;

std::vector<std::string> sendingReport(const SmtpSender& sender, Translator& tr);

}  // namespace prv
