#pragma once
// Every field of the settings record and of the mailbox record, by name,
// offset, width and kind of value. The byte image, the text export and import
// and the "defsett.ini" reading all walk these tables, so a field is added in
// one place only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace prv {

enum class FieldType : std::uint8_t {
    FlagByte,   // one byte, 0 or 1
    Integer32,  // little-endian, signed
    Text,       // NUL-terminated, width includes the terminator
    Time,       // date-time: 8-byte double, days since 1899-12-30
    Char,       // one character
    FlagArray,  // width flags in a row
    TimeArray,  // width / 8 date-times in a row
    Reserved,   // carried as stored, never interpreted
    Padding,    // alignment bytes of the file format
};

struct FieldInfo {
    std::string_view name;
    std::size_t offset;
    std::size_t width;
    FieldType type;
    // "defsett.ini" (section "Settings") may supply the field under its name.
    bool hasDefaultsKey;
    // Counts of the running program; zeroed on load and not exported.
    bool runTime;
};

std::span<const FieldInfo> settingsFieldTable();
std::span<const FieldInfo> mailboxFieldTable();

// The field of that name (compared without regard to case), or null.
const FieldInfo* findField(std::span<const FieldInfo> table, std::string_view name);

// Reserved and padding bytes keep what the file held and have no value of their own.
inline bool isValueField(const FieldInfo& field) {
    return field.type != FieldType::Reserved && field.type != FieldType::Padding;
}

// Number of elements of an array field (1 for the others).
std::size_t elementCount(const FieldInfo& field);

}  // namespace prv
