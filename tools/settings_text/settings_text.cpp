/*
 * Turns the settings model into one INI text and reads such a text back. Export goes through the
 * field tables, the mailboxes, the lists in kLists, the reply text, the security settings and the
 * program options, with free text passing through iniValue. Import runs one Importer over a copy
 * of the model: sections are handled as they come in the text, but mailbox sections wait and are
 * then read by number. The first problem ends the run with a message, and the copy replaces the
 * caller's model only when there was none. Both directions share the section names, kLists and the
 * field tables.
 */
#include "tools/settings_text/settings_text.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <vector>

#include "core/settings/field_access.h"
#include "core/settings/field_table.h"
#include "core/settings/mailbox_id.h"
#include "platform/ini/ini_file.h"
#include "platform/options/program_options_file.h"
#include "tools/settings_text/field_text.h"

namespace prv {
namespace {

// Export writes these names as spelled here; import matches them without regard to case.
// kMailboxSection is only a prefix, followed by a number from 1.
constexpr std::string_view kSettingsSection = "Settings";
constexpr std::string_view kMailboxSection = "Mailbox";
constexpr std::string_view kReplyTextSection = "RejectReplyText";
constexpr std::string_view kProgramSection = "Program";
constexpr std::string_view kSecuritySection = "ConnectionSecurity";

// Ties a section name to a list through a pointer to member, so the same table serves the caller's
// model on export and the importer's copy on import.
struct NamedList {
    std::string_view section;
    TextList SettingsModel::*list;
};

constexpr NamedList kLists[] = {
    {"RejectFromList", &SettingsModel::rejectFromList},
    {"RejectToList", &SettingsModel::rejectToList},
    {"RejectSubjectList", &SettingsModel::rejectSubjectList},
    {"ImportantFromList", &SettingsModel::importantFromList},
    {"ImportantToList", &SettingsModel::importantToList},
    {"ImportantSubjectList", &SettingsModel::importantSubjectList},
};

// Folds only A to Z, by adding 32, so the locale plays no part and other bytes must match exactly.
// The size test comes first because std::equal would otherwise read past the end of a shorter b.
bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// The INI reader drops blanks around a value and one pair of quotes.
std::string iniValue(std::string_view text) {
    std::string value(text);
    // Done before the blank test below: a text that ends in a line feed now ends in a blank and so
    // gets its quotes.
    std::replace(value.begin(), value.end(), '\n', ' ');
    // front() and back() need at least one character.
    if (value.empty()) return value;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    // Text already in quotes gets a second pair, because the reader takes one off: 'a' is written
    // as "'a'" and comes back as 'a'. A lone quote mark is not a pair, hence the size test.
    const bool wrapped = value.size() >= 2 && value.front() == value.back() &&
                         (value.front() == '"' || value.front() == '\'');
    if (isBlank(value.front()) || isBlank(value.back()) || wrapped) return '"' + value + '"';
    return value;
}

// The fields that hold a password, of the settings record and of a mailbox.
bool isSecretField(const FieldInfo& f) {
    // Covers table fields only. The submission password is in no field table, so writeSecurity
    // leaves it out by its own test.
    for (std::string_view name : {"sPass", "sClientPass", "sPassword", "sDialUpPassword"}) {
        if (f.name == name) return true;
    }
    return false;
}

void writeFields(IniWriter& out, ConstRecordBytes record, std::span<const FieldInfo> table, ExportSecrets secrets) {
    for (const FieldInfo& f : table) {
        if (secrets == ExportSecrets::Without && isSecretField(f)) continue;
        // readFields refuses the keys of fields that are skipped here for their kind or as
        // run-time values. The two conditions must stay alike, or an exported text would be
        // refused on import.
        if (isValueField(f) && !f.runTime) out.entry(f.name, iniValue(formatField(record, f)));
    }
}

// Keys start at 1 because positiveNumber refuses 0 on the way back.
void writeNumbered(IniWriter& out, const TextList& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) out.entry(std::to_string(i + 1), iniValue(lines[i]));
}

// Splits at line feeds, and run() puts a carriage return and line feed back after each line.
// "a\r\n\r\nb" gives "a", "" and "b", which come back as "a\r\n\r\nb\r\n". A line end that closes
// the text adds no empty line.
TextList replyTextLines(std::string_view text) {
    TextList lines;
    while (!text.empty()) {
        const auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        // Only a carriage return that belongs to a line end goes; one at the end of a last line
        // without a line feed stays as text.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        // Without a line feed the rest was the last line, so all of it is removed. There lf + 1
        // would wrap round to 0, remove nothing and keep the loop running for ever.
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    }
    return lines;
}

// Accepts digits over the whole text and nothing else: "12" gives 12, while "", "12a", " 1", "+1",
// "0", "-3" and a number too large for int give no result. Leading zeros pass, so "01" is 1.
std::optional<int> positiveNumber(std::string_view text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || n < 1) {
        return std::nullopt;
    }
    return n;
}

std::string sectionName(std::string_view section) {
    std::string out;
    out.reserve(section.size() + 2);
    out.append(1, '[').append(section).append(1, ']');
    return out;
}

// [ConnectionSecurity]: "Mailbox.<id>" and "Mailbox.<id>.certificate" for
// each mailbox with a choice, "Submission..." for the mail submission.
void writeSecurity(IniWriter& out, const SecuritySettings& security, ExportSecrets secrets) {
    out.section(kSecuritySection);
    // The key carries the map's id, not the number used in the "MailboxN" section names.
    for (const auto& [id, entry] : security.mailboxes) {
        out.entry("Mailbox." + id, securityKeyword(entry.security));
        if (!entry.acceptedCertificate.empty()) {
            out.entry("Mailbox." + id + ".certificate",
                      certificateEntryText(entry.acceptedCertificate, entry.certificateServer));
        }
    }
    const SubmissionSecurity& s = security.submission;
    out.entry("Submission", securityKeyword(s.security));
    out.entry("SubmissionLogin", loginKeyword(s.login));
    out.entry("SubmissionLoginMailbox", iniValue(s.loginMailbox));
    out.entry("SubmissionUser", iniValue(s.user));
    if (secrets == ExportSecrets::With) out.entry("SubmissionPassword", iniValue(s.password));
    out.entry("SubmissionCertificate", iniValue(certificateEntryText(s.acceptedCertificate, s.certificateServer)));
}

// Keeps references, so the INI file, the model and the clock must outlive it. run() changes the
// model as it goes and undoes nothing on failure, so it has to work on a copy. With a null program
// map, [Program] falls through to the unknown sections.
class Importer {
public:
    Importer(const IniFile& ini, SettingsModel& model, Clock& clock,
             std::map<std::string, std::string>* program)
        : ini_(ini), model_(model), clock_(clock), program_(program) {}

    std::optional<std::string> run() {
        std::vector<std::pair<int, std::string>> mailboxSections;
        for (const std::string& section : ini_.sections()) {
            if (equalNoCase(section, kSettingsSection)) {
                if (auto error = readFields(section, recordBytes(model_.settings), settingsFieldTable())) {
                    return error;
                }
            } else if (auto number = mailboxNumber(section)) {
                // Put aside, since a text may give Mailbox2 before Mailbox1, while readMailbox can
                // add a mailbox only directly after the last one.
                mailboxSections.emplace_back(*number, section);
            } else if (TextList* list = namedList(section)) {
                auto lines = numberedLines(section);
                if (!lines) return lines.error;
                *list = std::move(lines.values);
            } else if (equalNoCase(section, kSecuritySection)) {
                if (auto error = readSecurity(section)) return error;
            } else if (program_ != nullptr && equalNoCase(section, kProgramSection)) {
                if (auto error = readProgramOptions(section)) return error;
            } else if (equalNoCase(section, kReplyTextSection)) {
                auto lines = numberedLines(section);
                if (!lines) return lines.error;
                model_.rejectReplyText.clear();
                for (const std::string& line : lines.values) model_.rejectReplyText += line + "\r\n";
            } else {
                return "Unknown section " + sectionName(section);
            }
        }
        // Pairs sort by number first, so Mailbox10 comes after Mailbox9, which sorting by name
        // would not give.
        std::sort(mailboxSections.begin(), mailboxSections.end());
        for (const auto& [number, section] : mailboxSections) {
            if (auto error = readMailbox(number, section)) return error;
        }
        return std::nullopt;
    }

private:
    // An empty error means success, even with no values, so a list section without keys empties
    // its list.
    struct Lines {
        std::vector<std::string> values;
        std::string error;
        explicit operator bool() const { return error.empty(); }
    };

    // "Mailbox3" gives 3. "Mailbox", "Mailbox0" and "MailboxA" give no number, match no later
    // branch of run() either, and end as unknown sections.
    static std::optional<int> mailboxNumber(std::string_view section) {
        if (section.size() <= kMailboxSection.size() ||
            !equalNoCase(section.substr(0, kMailboxSection.size()), kMailboxSection)) {
            return std::nullopt;
        }
        return positiveNumber(section.substr(kMailboxSection.size()));
    }

    TextList* namedList(std::string_view section) {
        for (const NamedList& named : kLists) {
            if (equalNoCase(section, named.section)) return &(model_.*named.list);
        }
        return nullptr;
    }

    // The map orders the lines by number, whatever their order in the text, and gaps close up:
    // keys 7 and 2 give two lines, that of key 2 first.
    Lines numberedLines(const std::string& section) const {
        std::map<int, std::string> byNumber;
        Lines lines;
        for (const std::string& key : ini_.keys(section)) {
            const auto number = positiveNumber(key);
            if (!number) {
                lines.error = "Unknown key \"" + key + "\" in section " + sectionName(section) +
                              ": keys are the numbers 1, 2, ...";
                return lines;
            }
            // Keys are compared as numbers, so "1" and "01" in one section count as the same key
            // given twice.
            if (!byNumber.emplace(*number, ini_.value(section, key).value_or("")).second) {
                lines.error = "Key \"" + key + "\" in section " + sectionName(section) + " is given twice";
                return lines;
            }
        }
        for (auto& [number, value] : byNumber) lines.values.push_back(std::move(value));
        return lines;
    }

    // Each value is stored as soon as it parses. When an error comes back, the fields before the
    // bad one have already changed, and it is importSettingsText that drops them with the copy.
    std::optional<std::string> readFields(const std::string& section, RecordBytes record,
                                          std::span<const FieldInfo> table) const {
        for (const std::string& key : ini_.keys(section)) {
            const FieldInfo* f = findField(table, key);
            if (!f || !isValueField(*f) || f->runTime) {
                return "Unknown key \"" + key + "\" in section " + sectionName(section);
            }
            const std::string value = ini_.value(section, key).value_or("");
            if (auto problem = parseField(value, *f, record)) {
                return "Malformed value of \"" + key + "\" in section " + sectionName(section) + ": " +
                       *problem;
            }
        }
        return std::nullopt;
    }

    // Number n stands for index n - 1. With one mailbox in the model, Mailbox1 changes it and
    // Mailbox2 (index 1, equal to the count) adds one; Mailbox4 after that has index 3 against a
    // count of 2 and is refused, as mailbox 3 comes first.
    std::optional<std::string> readMailbox(int number, const std::string& section) {
        const std::size_t index = static_cast<std::size_t>(number - 1);
        if (index > model_.mailboxes.size()) {
            return "Unknown section " + sectionName(section) + ": mailbox " +
                   std::to_string(model_.mailboxes.size() + 1) + " comes first";
        }
        // The index is at most the mailbox count here, so in a model within the limit this holds
        // only when one more is to be added to a full list.
        if (index == static_cast<std::size_t>(kMaxStoredMailboxes)) {
            return "Unknown section " + sectionName(section) + ": at most " +
                   std::to_string(kMaxStoredMailboxes) + " mailboxes are kept";
        }
        const bool added = index == model_.mailboxes.size();
        if (added) {
            MailboxRecord mailbox{};
            mailbox.cKind = kind::Pop3;
            model_.mailboxes.push_back(mailbox);
        }
        // Taken after push_back, which can move the records and would leave an earlier reference
        // dangling.
        MailboxRecord& mailbox = model_.mailboxes[index];
        if (auto error = readFields(section, recordBytes(mailbox), mailboxFieldTable())) return error;
        if (added && !ini_.value(section, "sMailboxId")) mailbox.sMailboxId = makeMailboxId(clock_);
        return std::nullopt;
    }

    // The section replaces the security settings whole.
    std::optional<std::string> readSecurity(const std::string& section) {
        SecuritySettings read;
        SubmissionSecurity& s = read.submission;
        for (const std::string& key : ini_.keys(section)) {
            const std::string value = ini_.value(section, key).value_or("");
            const auto malformed = [&] {
                return "Malformed value of \"" + key + "\" in section " + sectionName(section);
            };
            std::string_view k = key;
            // 8 is the length of "Mailbox." and 12 that of ".certificate", so
            // "Mailbox.ab.certificate" leaves the id "ab". A bare "Mailbox." has no id and falls
            // through to the unknown keys.
            if (k.starts_with("Mailbox.") && k.size() > 8) {
                k.remove_prefix(8);
                if (k.ends_with(".certificate")) {
                    k.remove_suffix(12);
                    // operator[] makes the entry on first use, so the security key and the
                    // certificate key of one mailbox may come in either order.
                    MailboxSecurity& entry = read.mailboxes[std::string(k)];
                    readCertificateEntryText(value, entry.acceptedCertificate, entry.certificateServer);
                } else if (auto security = securityFromKeyword(value)) {
                    read.mailboxes[std::string(k)].security = *security;
                } else {
                    return malformed();
                }
            } else if (key == "Submission") {
                const auto security = securityFromKeyword(value);
                if (!security) return malformed();
                s.security = *security;
            } else if (key == "SubmissionLogin") {
                const auto login = loginFromKeyword(value);
                if (!login) return malformed();
                s.login = *login;
            } else if (key == "SubmissionLoginMailbox") {
                s.loginMailbox = value;
            } else if (key == "SubmissionUser") {
                s.user = value;
            } else if (key == "SubmissionPassword") {
                s.password = value;
            } else if (key == "SubmissionCertificate") {
                readCertificateEntryText(value, s.acceptedCertificate, s.certificateServer);
            } else {
                return "Unknown key \"" + key + "\" in section " + sectionName(section);
            }
        }
        // Reached only when each key was accepted; unlike readFields, an error above leaves the
        // model's part untouched.
        model_.security = std::move(read);
        return std::nullopt;
    }

    // Writes through program_, so it may be called only when that is not null, which run() checks.
    // Values are stored under the table's key, not under the key as the text has it.
    std::optional<std::string> readProgramOptions(const std::string& section) {
        for (const std::string& key : ini_.keys(section)) {
            const ProgramOptionKey* known = findProgramOptionKey(key);
            if (known == nullptr) return "Unknown key \"" + key + "\" in section " + sectionName(section);
            (*program_)[known->key] = ini_.value(section, key).value_or("");
        }
        return std::nullopt;
    }

    const IniFile& ini_;
    SettingsModel& model_;
    Clock& clock_;
    std::map<std::string, std::string>* program_;
};

}  // namespace

std::string exportSettingsText(const SettingsModel& model, const ProgramOptions* options, ExportSecrets secrets) {
    IniWriter out;
    out.section(kSettingsSection);
    writeFields(out, recordBytes(model.settings), settingsFieldTable(), secrets);
    for (std::size_t i = 0; i < model.mailboxes.size(); ++i) {
        // readMailbox takes the 1 off again: index 0 is written as Mailbox1.
        out.section(std::string(kMailboxSection) + std::to_string(i + 1));
        writeFields(out, recordBytes(model.mailboxes[i]), mailboxFieldTable(), secrets);
    }
    for (const NamedList& named : kLists) {
        out.section(named.section);
        writeNumbered(out, model.*named.list);
    }
    out.section(kReplyTextSection);
    writeNumbered(out, replyTextLines(model.rejectReplyText));
    writeSecurity(out, model.security, secrets);
    if (options != nullptr) {
        out.section(kProgramSection);
        for (const ProgramOptionKey& k : programOptionKeys()) out.entry(k.key, iniValue(options->*k.field));
    }
    return out.text();
}

SettingsTextResult importSettingsText(std::string_view text, SettingsModel& model, Clock& clock,
                                      std::map<std::string, std::string>* program) {
    // The run works on this copy and on a local map, so a refused text touches neither of the
    // caller's objects. On success *program is replaced, not added to: a text without [Program]
    // leaves it empty.
    SettingsModel changed = model;
    std::map<std::string, std::string> programValues;
    const IniFile ini = IniFile::parse(text);
    if (auto error = Importer(ini, changed, clock, program ? &programValues : nullptr).run()) {
        return {false, *error};
    }
    model = std::move(changed);
    if (program != nullptr) *program = std::move(programValues);
    return {true, {}};
}

}  // namespace prv
