#pragma once
// One record field as the text of an INI value, and back. Flags are 0 or 1,
// numbers decimal, date-times the shortest decimal that reads back to the
// same double, arrays comma-separated.
#include <optional>
#include <string>
#include <string_view>

#include "core/settings/field_access.h"
#include "core/settings/field_table.h"
#include "core/settings/records.h"

namespace prv {

// Any flag byte other than 0 is written as 1.
std::string formatField(ConstRecordBytes record, const FieldInfo& field);

// Stores the value when it is well formed for the field; otherwise leaves the
// record alone and says what is wrong with the value.
std::optional<std::string> parseField(std::string_view value, const FieldInfo& field,
                                      RecordBytes record);

}  // namespace prv
