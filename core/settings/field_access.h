#pragma once
// Reads and writes one field of a record through its field-table entry, for
// code that handles fields by name (text export and import, "defsett.ini").
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "core/settings/field_table.h"

namespace prv {

using RecordBytes = std::span<std::uint8_t>;
using ConstRecordBytes = std::span<const std::uint8_t>;

template <class Record>
RecordBytes recordBytes(Record& record) {
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof(Record)};
}
template <class Record>
ConstRecordBytes recordBytes(const Record& record) {
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof(Record)};
}

// Text fields: up to the terminator. Storing cuts the text to the field's
// capacity and leaves the bytes after the terminator as they were.
inline std::string_view fieldText(ConstRecordBytes record, const FieldInfo& f) {
    const char* p = reinterpret_cast<const char*>(record.data() + f.offset);
    return {p, ::strnlen(p, f.width)};
}
inline void setFieldText(RecordBytes record, const FieldInfo& f, std::string_view text) {
    const std::size_t n = text.size() < f.width - 1 ? text.size() : f.width - 1;
    std::memcpy(record.data() + f.offset, text.data(), n);
    record[f.offset + n] = 0;
}

template <class T>
T fieldValue(ConstRecordBytes record, const FieldInfo& f, std::size_t index = 0) {
    T value;
    std::memcpy(&value, record.data() + f.offset + index * sizeof(T), sizeof(T));
    return value;
}
template <class T>
void setFieldValue(RecordBytes record, const FieldInfo& f, T value, std::size_t index = 0) {
    std::memcpy(record.data() + f.offset + index * sizeof(T), &value, sizeof(T));
}

}  // namespace prv
