#pragma once
// Line-by-line reading of the settings' text files, as a text-file reader
// does it: a line ends at LF or CR LF; the last line needs no line end.
#include <string>
#include <string_view>

namespace prv {

class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    // The next line without its line end; an empty line once at the end.
    std::string_view readLine();
    bool atEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// Drops the blanks and control characters around a text.
std::string trimControlAndBlanks(std::string_view text);

}  // namespace prv
