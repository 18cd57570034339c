#include "core/settings/list_file.h"

#include "core/settings/text_lines.h"

namespace prv {
namespace {

constexpr std::string_view kSeparator = "---";
constexpr std::string_view kLineEnd = "\r\n";

void writeList(std::string& out, const TextList& list) {
    for (const std::string& entry : list) {
        out += entry;
        out += kLineEnd;
    }
}

}  // namespace

std::string writeListFile(const TextList& first, const TextList& second, const TextList& third,
                          ListFileStyle style) {
    std::string out;
    writeList(out, first);
    out += kSeparator;
    out += kLineEnd;
    writeList(out, second);
    out += kSeparator;
    out += kLineEnd;
    writeList(out, third);
    if (style == ListFileStyle::Important) {
        out += kSeparator;
        out += kLineEnd;
    }
    out += " ";
    out += kLineEnd;
    return out;
}

ThreeLists readListFile(std::string_view text) {
    ThreeLists lists;
    LineReader reader(text);
    for (TextList& list : lists) {
        for (;;) {
            const std::string line = trimControlAndBlanks(reader.readLine());
            const bool atEnd = reader.atEnd();
            if (line == kSeparator || atEnd) break;
            list.push_back(line);
        }
    }
    return lists;
}

}  // namespace prv
