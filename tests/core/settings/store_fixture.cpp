#include "tests/core/settings/store_fixture.h"

#include "core/settings/field_access.h"

namespace prv::test {
namespace {

// Every byte 2 or more, so that no flag, count or time reads as a value the
// loader or a migration step would set.
template <class Record>
void fillPattern(Record& record, unsigned seed) {
    RecordBytes bytes = recordBytes(record);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(2 + (i * 37 + seed) % 251);
    }
}

}  // namespace

SettingsRecord storedSettings(int version) {
    SettingsRecord s;
    fillPattern(s, 11);
    s.iVersion = version;
    s.sLanguageDll = "deu.dll";
    return s;
}

MailboxRecord storedMailbox(const std::string& name) {
    MailboxRecord m;
    fillPattern(m, static_cast<unsigned>(name.size()) * 5);
    m.sName = name;
    m.sMailboxId = "0123456789ABCDEF";
    m.cKind = kind::Apop;
    return m;
}

}  // namespace prv::test
