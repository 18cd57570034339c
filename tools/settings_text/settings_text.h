#pragma once
// All settings as one INI text, for scripts and for moving settings between
// machines: section "Settings" with every field of the settings record,
// "Mailbox1", "Mailbox2", ... with the mailbox fields, one section per filter
// list, "RejectReplyText" with one key per line (keys 1, 2, ...) and, when
// given, "Program" with the program's own hosts (as in "prvln32.ini").
// Reserved and padding bytes and the run-time counts are not part of it.
#include <map>
#include <string>
#include <string_view>

#include "core/ports/clock.h"
#include "core/ports/program_options.h"
#include "core/settings/settings_model.h"

namespace prv {

// A value that starts or ends with a blank, or is wrapped in quotes, is
// written in quotes so that it reads back the same; a line feed inside a
// value, which one INI line cannot hold, is written as a blank.
// Without secrets, the passwords' keys are left out (not written empty), so
// that importing such a text keeps the passwords there are.
enum class ExportSecrets { With, Without };
std::string exportSettingsText(const SettingsModel& model, const ProgramOptions* options = nullptr,
                               ExportSecrets secrets = ExportSecrets::With);

struct SettingsTextResult {
    bool ok = false;
    std::string error;  // names the section, key and what is wrong
};

// Reads a text as exportSettingsText writes it into the model. Keys that are
// absent keep their values; a list or the reply text given as a section
// replaces the old one whole; a section for the mailbox after the last one
// adds a mailbox (kind "P", a fresh identifier unless sMailboxId is given).
// An unknown section or key or a malformed value refuses the whole text and
// leaves the model as it was. The "Program" section's values, by key, go to
// `program`; without it such a section is refused.
SettingsTextResult importSettingsText(std::string_view text, SettingsModel& model, Clock& clock,
                                      std::map<std::string, std::string>* program = nullptr);

}  // namespace prv
