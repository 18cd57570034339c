/*
 * Checks that firstPlainText, given a header block and a body as separate strings, returns the
 * first plain-text part decoded to UTF-8, or an empty string when it finds none. A table covers
 * single bodies, nested multiparts and input cut short, and a generated message tries extreme
 * nesting. The last test calls headerFieldValue directly, on the kind of folded field that carries
 * a boundary.
 */
#include "core/text/first_plain_text.h"

#include <gtest/gtest.h>

namespace prv {
namespace {

TEST(FirstPlainText, FindsTheFirstPlainPartAndDecodesIt) {
    struct Case {
        const char* name;
        const char* header;
        const char* body;
        const char* expected;
    };
    // In the Latin-1 row, "=FC" becomes the byte FC and then C3 BC in UTF-8, while the soft break
    // "=\r\n" vanishes and joins "sof" to "t". The cut base64 has 15 characters: three full groups
    // give 9 bytes and the last three characters give 2 more. The line break before a boundary
    // line belongs to the boundary, so "plain one" comes back without it.
    const Case cases[] = {
        {"no Content-Type is plain text", "Subject: x\r\n\r\n", "Hello\r\nthere\r\n", "Hello\r\nthere\r\n"},
        {"quoted-printable in Latin-1",
         "Content-Type: text/plain; charset=\"iso-8859-1\"\r\nContent-Transfer-Encoding: Quoted-Printable\r\n",
         "Gr=FC=DFe, sof=\r\nt break\r\n", "Gr\xC3\xBC\xC3\x9F" "e, soft break\r\n"},
        {"base64 cut in the middle", "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n",
         "SGVsbG8gd29ybGQ", "Hello world"},
        {"HTML alone has no plain text", "Content-Type: text/html\r\n", "<p>x</p>", ""},
        {"the plain part of an alternative",
         "Content-Type: multipart/alternative;\r\n boundary=\"b1\"\r\n",
         "preamble\r\n--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nplain one\r\n--b1\r\n"
         "Content-Type: text/html\r\n\r\n<p>x</p>\r\n--b1--\r\n",
         "plain one"},
        {"nested: mixed holding an alternative after an HTML part",
         "Content-Type: multipart/mixed; boundary=outer\r\n",
         "--outer\r\nContent-Type: multipart/alternative; boundary=inner\r\n\r\n--inner\r\n"
         "Content-Type: text/html\r\n\r\n<b>hi</b>\r\n--inner\r\nContent-Type: text/plain\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\naGk=\r\n--inner--\r\n--outer\r\n\r\nattached\r\n--outer--\r\n",
         "hi"},
        {"a part without header fields is plain text", "Content-Type: multipart/mixed; boundary=b\r\n",
         "--b\r\n\r\nbare part\r\n--b--\r\n", "bare part"},
        {"a plain part cut before its end", "Content-Type: multipart/mixed; boundary=b\r\n",
         "--b\r\nContent-Type: text/plain\r\n\r\nfirst line\r\nsecond li", "first line\r\nsecond li"},
        {"the header of the first part cut off", "Content-Type: multipart/mixed; boundary=b\r\n",
         "--b\r\nContent-Type: text/pl", ""},
        {"a boundary that never comes", "Content-Type: multipart/mixed; boundary=b\r\n", "only a preamble", ""},
        {"a multipart without a boundary", "Content-Type: multipart/mixed\r\n", "--b\r\n\r\nx", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstPlainText(c.header, c.body), c.expected) << c.name;
    }
}

TEST(FirstPlainText, NestingBeyondTheBoundIsNotFollowed) {
    // Each level's header names the boundary that the next level opens with, from b0 down to
    // b20000. Plain text does exist at the bottom, so the empty result shows that the descent
    // stops early; one call per level could exhaust the stack.
    std::string header = "Content-Type: multipart/mixed; boundary=b0\r\n";
    std::string body;
    for (int i = 1; i <= 20000; ++i) {
        body += "--b" + std::to_string(i - 1) + "\r\nContent-Type: multipart/mixed; boundary=b" + std::to_string(i) +
                "\r\n\r\n";
    }
    body += "--b20000\r\n\r\ndeep text\r\n";
    EXPECT_EQ(firstPlainText(header, body), "");
}

TEST(FirstPlainText, HeaderFieldValuesAreUnfolded) {
    // The field name matches regardless of case, the line break and tab of the fold become one
    // space, and the quotes stay in the value.
    const char* header = "Subject: one\r\ncontent-type: multipart/mixed;\r\n\tboundary=\"a b\"\r\nX: y\r\n";
    EXPECT_EQ(headerFieldValue(header, "Content-Type"), "multipart/mixed; boundary=\"a b\"");
    EXPECT_EQ(headerFieldValue(header, "Subject"), "one");
    EXPECT_EQ(headerFieldValue(header, "From"), "");
}

}  // namespace
}  // namespace prv
