#include "core/text/visible_text.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

TEST(VisibleText, ControlsAndOverridesBecomePlaceholders) {
    struct Case {
        const char* name;
        std::string in;
        std::string line;
        std::string text;
    } cases[] = {
        {"plain ASCII", "Re: [list] a\tb ~", "Re: [list] a\tb ~", "Re: [list] a\tb ~"},
        {"plain UTF-8", "Gr\xC3\xBC\xC3\x9F" "e\tx", "Gr\xC3\xBC\xC3\x9F" "e\tx", "Gr\xC3\xBC\xC3\x9F" "e\tx"},
        {"ESC sequence", "a\x1b[2Jb", "a\xEF\xBF\xBD[2Jb", "a\xEF\xBF\xBD[2Jb"},
        {"BEL, BS, DEL, NUL", std::string("\a\b\x7f\0z", 5), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
        {"line ends", "a\r\nb\nc\rd", "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d",
         "a\r\nb\nc\xEF\xBF\xBD" "d"},
        {"C1 as U+009B", "x\xC2\x9B" "1m", "x\xEF\xBF\xBD" "1m", "x\xEF\xBF\xBD" "1m"},
        {"U+00A0 stays", "x\xC2\xA0y", "x\xC2\xA0y", "x\xC2\xA0y"},
        {"right-to-left override", "evil\xE2\x80\xAEgpj.exe", "evil\xEF\xBF\xBDgpj.exe", "evil\xEF\xBF\xBDgpj.exe"},
        {"isolate", "\xE2\x81\xA6x\xE2\x81\xA9", "\xEF\xBF\xBDx\xEF\xBF\xBD", "\xEF\xBF\xBDx\xEF\xBF\xBD"},
        {"Latin-1 with C1 byte", "caf\xE9\x9b\x1b!", "caf\xE9??!", "caf\xE9??!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visibleLine(c.in), c.line) << c.name;
        EXPECT_EQ(visibleText(c.in), c.text) << c.name;
    }
}

}  // namespace
}  // namespace prv
