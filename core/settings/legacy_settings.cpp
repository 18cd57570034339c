#include "core/settings/legacy_settings.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "core/settings/flag_text.h"
#include "core/settings/mailbox_id.h"
#include "core/settings/text_lines.h"

namespace prv {
namespace {

// Decimal text; anything else reads as 0.
Int32 numberFromText(const std::string& text) {
    const std::string field = trimControlAndBlanks(text);
    const char* first = field.data();
    const char* last = first + field.size();
    if (last - first > 1 && first[0] == '+' && first[1] != '-') ++first;
    Int32 value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return (ec == std::errc() && ptr == last) ? value : 0;
}

// Hands out the fields of a legacy value one after another.
class LegacyFieldReader {
public:
    explicit LegacyFieldReader(std::string_view value) : text_(value) {
        text_ += '!';  // end marker; recognised by its position
        for (std::size_t i = 0; i < text_.size(); ++i) {
            text_[i] = static_cast<char>(static_cast<std::uint8_t>(text_[i]) - legacyValueShift(i));
        }
        end_ = text_.size() - 1;
    }

    bool exhausted() const { return at_ == end_; }

    // The next field; " " when it is empty or runs into the end marker.
    std::string text() {
        std::string field;
        for (std::size_t p = 0; at_ < end_; ++p) {
            const auto c = static_cast<std::uint8_t>(
                static_cast<std::uint8_t>(text_[at_++]) - legacyFieldShift(p));
            if (c == kLegacySeparator) return field.empty() ? " " : field;
            field += static_cast<char>(c);
        }
        return " ";
    }

    Int32 number() { return numberFromText(text()); }
    Flag flag() { return parseFlagText(text()) ? 1 : 0; }

private:
    std::string text_;
    std::size_t end_ = 0;
    std::size_t at_ = 0;
};

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

MailboxRecord readMailbox(LegacyFieldReader& in, int version, Clock& clock) {
    MailboxRecord m{};
    m.sName = in.text();
    m.sUser = in.text();
    m.sPass = in.text();
    m.sServer = in.text();
    m.sEmailProg = in.text();
    m.sWave = in.text();
    m.sAVI = in.text();
    m.sClientPass = version >= 1 ? in.text() : std::string(" ");
    m.bDisabled = in.flag();
    m.iReserved = in.number();
    if (version < 13) m.cKind = kind::Pop3;
    if (version < 14) m.sMailboxId = makeMailboxId(clock);
    return m;
}

void readGlobals(LegacyFieldReader& in, SettingsRecord& s) {
    s.iCheckTime = in.number();
    s.bBeep = in.flag();
    s.bPlayWave = in.flag();
    s.bPlayOnlyNew = in.flag();
    s.bStartEmailProg = in.flag();
    s.bViewHeaders = in.flag();
    s.bDisplayMessage = in.flag();
    s.bPlayAvi = in.flag();
    s.bLoopAvi = in.flag();
    s.sEmailAddress = in.text();
    s.sSMTPServer = in.text();
    s.sEmailProg = in.text();
    s.sWave = in.text();
    s.sAVI = in.text();
    s.sFullName = in.text();
    s.sReserved1555 = in.text();
    s.iHeadLeft = in.number();
    s.iHeadTop = in.number();
    s.iSettingsLeft = in.number();
    s.iSettingsTop = in.number();
    s.sPassword = in.text();
    s.bDisableDelete = in.flag();
    s.sReserved2086 = in.text();
    s.bEmailRejection = in.flag();
    s.bAutoRespond = in.flag();
    s.bHeadersHidden = in.flag();
    s.bAutoConfirm = in.flag();
    s.sEmailNotify = in.text();
    s.bEmailNotify = in.flag();
    s.bShowSize = in.flag();
    s.iTimeOut = in.number();
    s.bUseDialup = in.flag();
    s.iDisconnect = in.number();
    s.sDialUpEntry = in.text();
    s.bFastPref = in.flag();
    s.bSuspendNoDial = in.flag();
    s.sPagerEntry = in.text();
    s.sPagerCode = in.text();
    s.bUsePager = in.flag();
}

}  // namespace

void readLegacySettings(std::string_view value, SettingsModel& model, Clock& clock) {
    LegacyFieldReader in(value);
    int version = 0;
    std::string first = in.text();
    if (isAsciiLetter(first[0])) {
        version = static_cast<unsigned char>(first[0]) - 64;
        first = in.text();
    }
    const Int32 count = numberFromText(first);

    model.settings = SettingsRecord{};
    model.mailboxes.clear();
    // Once the value is used up every further field is empty; a count larger
    // than the value holds adds no blank mailboxes.
    for (Int32 i = 0; i < count && !in.exhausted(); ++i) {
        model.mailboxes.push_back(readMailbox(in, version, clock));
    }
    readGlobals(in, model.settings);
    model.settings.iVersion = version;
}

}  // namespace prv
