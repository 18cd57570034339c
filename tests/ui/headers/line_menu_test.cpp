// The per-line menu PopupMenu2 as a right click on a line opens it.
#include <QStringList>

#include "tests/ui/headers/headers_view_fixture.h"

namespace prv::test {
namespace {

// Right-clicks lines of different kinds and checks which items of the line menu are shown,
// enabled, checked and how they are captioned. A line's numeric code says which mailbox and
// message it belongs to, while its text decides the captions of the two add items. The fixture's
// SetUp prepares four mailboxes, and each test then adds its own lines and, where a message is
// needed, a store entry before it clicks.
class LineMenuTest : public HeadersViewTest {
protected:
    void SetUp() override {
        HeadersViewTest::SetUp();
        // The order fixes the codes used below: Pop is 10000, Hot 20000, Yah 30000 and Off 40000,
        // with message numbers added to them. 50000 therefore points past the list.
        host.addMailbox("Pop", kind::Pop3);
        host.addMailbox("Hot", kind::Hotmail);
        host.addMailbox("Yah", kind::Yahoo);
        host.addMailbox("Off", kind::Pop3).bDisabled = 1;
        show();
    }
};

// One clicked line and the menu expected for it. Rows with shown false leave out the remaining
// fields, which are then false or null and are not looked at.
struct MenuCase {
    const char* what;
    std::string text;
    int code;
    const char* tag;  // store entry of the line's message; nullptr: none
    bool shown;
    bool disabledChecked;
    bool deleteMessageEnabled;
    bool deleteMessageChecked;
    bool startwebVisible;
    const char* removeCaption;  // nullptr: both add items hidden
    const char* importantCaption;
};

TEST_F(LineMenuTest, ItemsFollowTheClickedLine) {
    // The add captions follow the label found in the line: "Mail From home" in a subject gets the
    // from captions, a plain subject gets the subject ones, and a date gets neither item. Delete
    // message needs a message of a POP3 mailbox, so headings and the Hotmail message have it grey.
    const MenuCase cases[] = {
        {"informational line", "Dialing your ISP...", 0, nullptr, false},
        {"mailbox beyond the list", "Gone  ( Empty )", 50000, nullptr, false},
        {"heading", "Pop  ( 2 messages )", 10000, nullptr, true, false, false, false, false,
         nullptr, nullptr},
        {"sender", "From:\t ann@a.example", 10001, " 120", true, false, true, false, false,
         "Add address to remove-from list", "Add address to important-from list"},
        {"marked recipient", "To:\t bob@b.example", 10002, "! 300", true, false, true, true, false,
         "Add address to remove-to list", "Add address to important-to list"},
        {"subject naming From", "Subject:\t Mail From home", 10003, " 40", true, false, true, false,
         false, "Add address to remove-from list", "Add address to important-from list"},
        {"subject", "Subject:\t hello", 10004, " 50", true, false, true, false, false,
         "Add subject to remove list", "Add subject to important list"},
        {"date", "Date:\t Mon, 1 Feb 1999", 10005, " 60", true, false, true, false, false, nullptr,
         nullptr},
        {"Hotmail message", "Size:\t 900 bytes", 20001, " 900", true, false, false, false, true,
         nullptr, nullptr},
        {"Yahoo heading", "Yah  ( Empty )", 30000, nullptr, true, false, false, false, true, nullptr,
         nullptr},
        {"disabled mailbox", "Off  ( Disabled )", 40000, nullptr, true, true, false, false, false,
         nullptr, nullptr},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines pile up over the cases, so the index returned here, not the row of the table, is
        // what gets clicked.
        const int line = addLine(c.text, c.code);
        if (c.tag != nullptr) {
            // Takes the code apart: 20001 gives 20001 / 10000 - 1 = mailbox 1 and 20001 % 10000 =
            // message 1, which is store entry 0. The loop below first fills the store up to that
            // message, so that set() has an entry to change.
            const int m = c.code / 10000 - 1;
            while (host.store.countOf(m) < c.code % 10000) host.store.append(m, " 1", "key");
            host.store.set(m, c.code % 10000 - 1, c.tag);
        }
        // The counter runs on through all cases, so it is compared with its value just before the
        // click. A click counts as an acknowledgement and is remembered as the clicked line even
        // when no menu opens.
        const int acknowledged = host.acknowledged;
        EXPECT_EQ(rightClick(line), c.shown);
        EXPECT_EQ(host.acknowledged, acknowledged + 1);
        EXPECT_EQ(view->clickedLine(), line);
        if (!c.shown) continue;
        EXPECT_EQ(action("Disabled").isChecked(), c.disabledChecked);
        EXPECT_TRUE(action("Deleteallmessages1").isEnabled());
        EXPECT_EQ(action("Deletemessage1").isEnabled(), c.deleteMessageEnabled);
        EXPECT_EQ(action("Deletemessage1").isChecked(), c.deleteMessageChecked);
        EXPECT_EQ(action("startweb").isVisible(), c.startwebVisible);
        EXPECT_TRUE(action("StartEmailprogram1").isVisible());
        EXPECT_TRUE(action("Copythisline1").isVisible());
        QAction& remove = action("Addthisaddresstotheremovelist1");
        QAction& important = action("Addaddresstoremovelist1");
        // Both add items appear and vanish together, so one null caption in the table stands for
        // the pair.
        EXPECT_EQ(remove.isVisible(), c.removeCaption != nullptr);
        EXPECT_EQ(important.isVisible(), c.removeCaption != nullptr);
        if (c.removeCaption != nullptr) {
            EXPECT_EQ(remove.text(), QLatin1String(c.removeCaption));
            EXPECT_EQ(important.text(), QLatin1String(c.importantCaption));
        }
    }
}

TEST_F(LineMenuTest, ItemsComeInTheirOrderWithTheirCaptions) {
    const int line = addLine("Pop  ( Empty )", 10000);
    ASSERT_TRUE(rightClick(line));
    QStringList names;
    QStringList captions;
    for (QAction* item : view->lineMenu().actions()) {
        names << item->objectName();
        captions << item->text();
    }
    // Object names are compared as well as captions because the other tests find their items by
    // these names.
    EXPECT_EQ(names, (QStringList{"Disabled", "Deleteallmessages1", "Deletemessage1", "startweb",
                                  "StartEmailprogram1", "Copythisline1",
                                  "Addthisaddresstotheremovelist1", "Addaddresstoremovelist1"}));
    // Only the first six captions are fixed; the last two depend on the line clicked and are
    // tested above.
    EXPECT_EQ(captions.mid(0, 6),
              (QStringList{"Mailbox disabled", "Delete all messages", "Delete message",
                           "Login with browser", "Start email program", "Copy this line"}));
    EXPECT_TRUE(action("Disabled").isCheckable());
    EXPECT_TRUE(action("Deletemessage1").isCheckable());
}

TEST_F(LineMenuTest, DeletingDisabledGreysBothDeleteItems) {
    host.settingsModel.settings.bDisableDelete = 1;
    // With the message present in the store, the grey delete item can only come from the setting.
    // The table test expects the same sender line to have it enabled.
    host.store.append(0, " 10", "key");
    const int line = addLine("From:\t ann@a.example", 10001);
    ASSERT_TRUE(rightClick(line));
    EXPECT_FALSE(action("Deletemessage1").isEnabled());
    EXPECT_FALSE(action("Deleteallmessages1").isEnabled());
}

TEST_F(LineMenuTest, TranslatedLabelsAndCaptionsAreUsed) {
    // The important caption gets no translation on purpose, so it must come out in English beside
    // its translated neighbour.
    host.tr.words = {{"From", "Von"},
                     {"Copy this line", "Zeile kopieren"},
                     {"Add address to remove-from list", "Absender sperren"}};
    host.store.append(0, " 10", "key");
    // The line carries the translated label "Von", and the menu must still recognise it as the
    // sender line to offer the from captions.
    const int line = addLine("Von:\t ann@a.example", 10001);
    ASSERT_TRUE(rightClick(line));
    EXPECT_EQ(action("Copythisline1").text(), QStringLiteral("Zeile kopieren"));
    EXPECT_EQ(action("Addthisaddresstotheremovelist1").text(), QStringLiteral("Absender sperren"));
    EXPECT_EQ(action("Addaddresstoremovelist1").text(),
              QStringLiteral("Add address to important-from list"));
}

TEST_F(LineMenuTest, ClickBelowTheLinesAcknowledgesButKeepsTheClickedLine) {
    const int line = addLine("Pop  ( Empty )", 10000);
    ASSERT_TRUE(rightClick(line));
    const int acknowledged = host.acknowledged;
    // The click lands 5 pixels above the bottom edge of the view, past the single line, so it hits
    // no row. It still acknowledges, but must not replace the remembered line.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {},
                      QPoint(10, view->viewport()->height() - 5));
    EXPECT_FALSE(view->lineMenu().isVisible());
    EXPECT_EQ(host.acknowledged, acknowledged + 1);
    EXPECT_EQ(view->clickedLine(), line);
}

TEST_F(LineMenuTest, LeftClickOpensNoMenu) {
    const int line = addLine("Pop  ( Empty )", 10000);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(line));
    EXPECT_FALSE(view->lineMenu().isVisible());
    // -1 means that no line has been clicked yet; a left click neither sets it nor acknowledges.
    EXPECT_EQ(view->clickedLine(), -1);
    EXPECT_EQ(host.acknowledged, 0);
}

}  // namespace
}  // namespace prv::test
