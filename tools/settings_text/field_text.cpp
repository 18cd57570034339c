/*
 * Turns single fields of a settings record into text and back, with the form chosen by the field's
 * type. formatField only reads the record. parseField checks the whole value with the strict
 * helpers first and writes to the record only when it is good, so a refused value leaves the
 * record as it was. Array fields are comma-separated lists with one entry per element.
 */
#include "tools/settings_text/field_text.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace prv {
namespace {

// Without a precision to_chars gives the shortest text that reads back as the same double. It
// ignores the locale, so 0.5 is "0.5" and not "0,5", which would break the comma-separated arrays.
std::string formatTime(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Only these two spellings count; "01", "true" and " 1" are refused.
std::optional<Flag> parseFlag(std::string_view s) {
    if (s == "0") return Flag{0};
    if (s == "1") return Flag{1};
    return std::nullopt;
}

// The number must fill the whole text: "-5" is taken, while "", "+5", "5 " and values beyond the
// range give nothing.
std::optional<Int32> parseInt32(std::string_view s) {
    Int32 value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<double> parseTime(std::string_view s) {
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Gives one part more than there are commas, empty ones included: "1, ,0" yields "1", "" and "0",
// and an empty text yields one empty part. The empty parts are refused later by the parsers.
std::vector<std::string_view> splitAtCommas(std::string_view s) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto comma = s.find(',');
        parts.push_back(trimBlanks(s.substr(0, comma)));
        if (comma == std::string_view::npos) return parts;
        s.remove_prefix(comma + 1);
    }
}

std::string quoted(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out.append(1, '"').append(value).append(1, '"');
    return out;
}

}  // namespace

std::string formatField(ConstRecordBytes record, const FieldInfo& f) {
    switch (f.type) {
    // A flag byte other than 0 is written as 1, so 5 would come back as 1.
    case FieldType::FlagByte: return fieldValue<Flag>(record, f) ? "1" : "0";
    case FieldType::Integer32: return std::to_string(fieldValue<Int32>(record, f));
    case FieldType::Text: return std::string(fieldText(record, f));
    case FieldType::Time: return formatTime(fieldValue<double>(record, f));
    case FieldType::Char: {
        const char c = fieldValue<char>(record, f);
        // A zero character stands for "not set" and becomes empty text; parseField turns empty
        // text back into zero.
        return c ? std::string(1, c) : std::string();
    }
    case FieldType::FlagArray:
    case FieldType::TimeArray: {
        std::string out;
        for (std::size_t i = 0; i < elementCount(f); ++i) {
            if (i) out += ',';
            out += f.type == FieldType::FlagArray ? (fieldValue<Flag>(record, f, i) ? "1" : "0")
                                                  : formatTime(fieldValue<double>(record, f, i));
        }
        return out;
    }
    case FieldType::Reserved:
    case FieldType::Padding: break;
    }
    return {};
}

// The result is the reason for refusal; an empty optional means the value was stored.
std::optional<std::string> parseField(std::string_view value, const FieldInfo& f, RecordBytes record) {
    switch (f.type) {
    case FieldType::FlagByte: {
        const auto flag = parseFlag(value);
        if (!flag) return quoted(value) + " is not 0 or 1";
        setFieldValue(record, f, *flag);
        return std::nullopt;
    }
    case FieldType::Integer32: {
        const auto number = parseInt32(value);
        if (!number) return quoted(value) + " is not a whole number";
        setFieldValue(record, f, *number);
        return std::nullopt;
    }
    case FieldType::Text:
        // One byte of the width is left for the closing NUL, so a field 32 wide takes at most 31
        // bytes.
        if (value.size() > f.width - 1) {
            return "the text is longer than " + std::to_string(f.width - 1) + " characters";
        }
        if (value.find('\0') != std::string_view::npos) return "the text holds a NUL character";
        setFieldText(record, f, value);
        return std::nullopt;
    case FieldType::Time: {
        const auto time = parseTime(value);
        if (!time) return quoted(value) + " is not a number";
        setFieldValue(record, f, *time);
        return std::nullopt;
    }
    case FieldType::Char:
        // Bytes are counted, so a letter that UTF-8 writes as two bytes is refused.
        if (value.size() > 1) return quoted(value) + " is more than one character";
        setFieldValue(record, f, value.empty() ? '\0' : value[0]);
        return std::nullopt;
    case FieldType::FlagArray:
    case FieldType::TimeArray: {
        const std::vector<std::string_view> parts = splitAtCommas(value);
        // The count must match exactly: "1,0,1" for four elements is refused with "expected 4" and
        // "found 3".
        if (parts.size() != elementCount(f)) {
            return "expected " + std::to_string(elementCount(f)) + " comma-separated values, found " +
                   std::to_string(parts.size());
        }
        // Checked whole before anything is stored.
        std::vector<double> times;
        // Only the list for the field's type is filled, with one entry per part, so the index
        // below fits both.
        std::vector<Flag> flags;
        for (std::string_view part : parts) {
            if (f.type == FieldType::FlagArray) {
                const auto flag = parseFlag(part);
                if (!flag) return quoted(part) + " is not 0 or 1";
                flags.push_back(*flag);
            } else {
                const auto time = parseTime(part);
                if (!time) return quoted(part) + " is not a number";
                times.push_back(*time);
            }
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (f.type == FieldType::FlagArray) {
                setFieldValue(record, f, flags[i], i);
            } else {
                setFieldValue(record, f, times[i], i);
            }
        }
        return std::nullopt;
    }
    case FieldType::Reserved:
    case FieldType::Padding: break;
    }
    // Reserved and padding fields end up here, so giving them a value is an error, while
    // formatField gives empty text for them.
    return "the field has no value of its own";
}

}  // namespace prv
