// The reject and important lists: one editor each over three lists, kept in
// working copies until Apply.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "config/properties/filter_list_switch.h"
#include "tests/config/properties/properties_host.h"

namespace prv::test {
namespace {

// Names the two widgets of one filter page and, as pointers to members, the lists in SettingsModel
// they edit, so that the same test body serves the reject and the important lists.
struct FilterCase {
    const char* field;
    const char* editor;
    // Shown for row 0 of the field list; the subject list belongs to row 2.
    TextList SettingsModel::*from;
    TextList SettingsModel::*subject;
};

class PropertiesFilterLists : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PropertiesFilterLists, SwitchingKeepsTheEditsOfBothListsUntilApply) {
    const FilterCase& c = GetParam();
    RecordingHost host;
    // OK is pressed at the end and needs a usable e-mail address before it stores anything.
    host.model().settings.sEmailAddress = "ann@example.org";
    host.model().*c.from = {"a@example.org"};
    host.model().*c.subject = {"offer"};
    OpenDialog d(host);
    auto* field = d.find<QListWidget>(c.field);
    auto* editor = d.find<QPlainTextEdit>(c.editor);
    ASSERT_EQ(field->count(), 3);
    EXPECT_EQ(field->item(0)->text(), "from these addresses");
    EXPECT_EQ(field->item(2)->text(), "with these subjects");
    EXPECT_EQ(field->currentRow(), 0);
    EXPECT_EQ(editor->toPlainText(), "a@example.org");

    // The closing line break does not make an extra entry: the text comes back below as two lines
    // without it.
    editor->setPlainText("a@example.org\nb@example.org\n");
    field->setCurrentRow(2);
    EXPECT_EQ(editor->toPlainText(), "offer");
    // An empty line between two others is an entry of its own and must survive both the switch and
    // the storing.
    editor->setPlainText("offer\n\nwin");
    field->setCurrentRow(0);
    EXPECT_EQ(editor->toPlainText(), "a@example.org\nb@example.org");
    field->setCurrentRow(2);
    EXPECT_EQ(editor->toPlainText(), "offer\n\nwin");
    // Both lists have been edited and switched by now, yet the model still holds what it had when
    // the dialog opened.
    EXPECT_EQ(host.model().*c.from, TextList{"a@example.org"});
    EXPECT_EQ(host.model().*c.subject, TextList{"offer"});

    // This edit is not followed by a switch, so OK itself has to collect the text still in the
    // editor, besides the working copy of the other list.
    editor->setPlainText("offer\n\nwin\nprize");
    d.find<QPushButton>("cmdOk")->click();
    EXPECT_EQ(host.model().*c.from, (TextList{"a@example.org", "b@example.org"}));
    EXPECT_EQ(host.model().*c.subject, (TextList{"offer", "", "win", "prize"}));
}

TEST_P(PropertiesFilterLists, CancelLeavesTheListsAsStored) {
    const FilterCase& c = GetParam();
    RecordingHost host;
    host.model().*c.from = {"a@example.org"};
    OpenDialog d(host);
    d.find<QPlainTextEdit>(c.editor)->setPlainText("changed");
    // Leaving row 0 moves the edited text into the working copy, so Cancel has more to drop than
    // the editor's text.
    d.find<QListWidget>(c.field)->setCurrentRow(1);
    d.find<QPushButton>("cmdCancel")->click();
    EXPECT_EQ(host.model().*c.from, TextList{"a@example.org"});
}

// The last argument turns the field's object name into the test's suffix. GoogleTest wants these
// names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, PropertiesFilterLists,
    ::testing::Values(FilterCase{"lstRejField", "lstRejected", &SettingsModel::rejectFromList,
                                 &SettingsModel::rejectSubjectList},
                      FilterCase{"lstImpField", "lstImportant", &SettingsModel::importantFromList,
                                 &SettingsModel::importantSubjectList}),
    [](const auto& info) { return std::string(info.param.field); });

TEST(FilterListSwitch, AFieldOutsideTheThreeKeepsTheListShowing) {
    FilterListSwitch lists;
    lists.load({"f"}, {"t"}, {"s"});
    // switchTo files the given text under the list that was showing, here "f2" under from, and
    // returns the list of the new field.
    EXPECT_EQ(lists.switchTo(1, {"f2"}), TextList{"t"});
    // Field 7 does not exist, so the text passed in comes straight back and field 1 stays current.
    EXPECT_EQ(lists.switchTo(7, {"t2"}), TextList{"t2"});
    EXPECT_EQ(lists.current(), 1);
    TextList from, to, subject;
    // store also takes the editor's last text and files it under the current field, so "t3"
    // replaces "t2" in the second list.
    lists.store({"t3"}, from, to, subject);
    EXPECT_EQ(from, TextList{"f2"});
    EXPECT_EQ(to, TextList{"t3"});
    EXPECT_EQ(subject, TextList{"s"});
}

}  // namespace
}  // namespace prv::test
