// The page "Mailboxes" through its real widgets: the list, Add, Copy and
// Delete, edits into the record, the kind labels, Browse and Test, and the
// Exchange folder list.
#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QListView>
#include <QTest>

#include "tests/config/mailboxes/editor_fixture.h"

namespace prv::test {
namespace {

TEST_F(MailboxEditorTest, ListShowsEveryMailboxWithItsCheckMarkAndNothingSelected) {
    MailboxRecord off = mailbox("Off", kind::Pop3, "ID2");
    // The flag is the reverse of the check mark: 1 shows as unchecked, and 0 as checked.
    off.bDisabled = 1;
    load({mailbox("Home", kind::Pop3, "ID1"), off});
    ASSERT_EQ(users()->count(), 2);
    EXPECT_EQ(users()->item(0)->text(), QStringLiteral("Home"));
    EXPECT_EQ(users()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(users()->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_FALSE(get<QGroupBox>("grpSelectedMailbox")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("cmdDel")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("cmdCopy")->isEnabled());
    // The title carries no "~", the mark of the fixture's translator, so it appears here exactly
    // as written in English.
    EXPECT_EQ(get<QGroupBox>("grpSelectedMailbox")->title(), QStringLiteral(" Selected Mailbox "));
    EXPECT_EQ(edit("edsName")->toolTip(), QStringLiteral("The name of the mailbox (totally up to you)."));
    EXPECT_EQ(edit("edsPass")->echoMode(), QLineEdit::Password);
}

// Two records of different kinds are loaded and the second is selected, so values left over from
// the first row or from an empty page would be noticed.
TEST_F(MailboxEditorTest, SelectingShowsTheRecordAndItsKind) {
    load({mailbox("Home", kind::Pop3, "ID1"), mailbox("Web", kind::Yahoo, "ID2")});
    editor.selectMailbox(1);
    EXPECT_TRUE(get<QGroupBox>("grpSelectedMailbox")->isEnabled());
    EXPECT_EQ(text("edsName"), "Web");
    EXPECT_EQ(text("edsUser"), "Web-user");
    EXPECT_EQ(text("edsPass"), "secret");
    EXPECT_EQ(text("edsServer"), "pop.example");
    EXPECT_EQ(text("EdsUserEmailProg"), "\"/opt/mail client/run\" -new");
    EXPECT_EQ(text("edsUserWave"), "/sounds/ding.wav");
    EXPECT_EQ(text("edsUserAvi"), "/movies/mail.avi");
    EXPECT_EQ(kinds()->currentData().toString(), QStringLiteral("Y"));
    EXPECT_TRUE(get<QPushButton>("cmdDel")->isEnabled());
    EXPECT_TRUE(get<QPushButton>("cmdCopy")->isEnabled());

    // A code that matches no kind leaves the kind list where it was.
    MailboxRecord odd = mailbox("Odd", 'Q', "ID3");
    // The record and its row are added by hand and not through load(), which would fill the list
    // anew. Both are needed, because row 2 has to correspond to record 2.
    mailboxes().push_back(odd);
    users()->addItem(QStringLiteral("Odd"));
    editor.selectMailbox(2);
    EXPECT_EQ(kinds()->currentData().toString(), QStringLiteral("Y"));
    // Showing a record must not write the kind list's current choice back; otherwise the unknown
    // 'Q' would turn into 'Y' just by being selected.
    EXPECT_EQ(mailboxes()[2].cKind, 'Q');

    // A row of -1 takes the selection away, and with it the buttons that need a mailbox.
    editor.selectMailbox(-1);
    EXPECT_FALSE(get<QPushButton>("cmdDel")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("cmdCopy")->isEnabled());
}

// The text shown and the code stored are kept apart: the item's data holds the one-letter kind
// that goes into the record, so the names can be translated without touching it.
TEST_F(MailboxEditorTest, KindListInItsOrderWithTheFirstTwoTranslated) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"~E-mail (POP3)", "P"}, {"~Secure E-mail (APOP)", "A"}, {"Exchange (MAPI)", "M"},
        {"Hotmail", "H"},         {"Yahoo", "Y"},                  {"NetAddress (USA NET)", "N"},
    };
    ASSERT_EQ(kinds()->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(kinds()->itemText(i).toStdString(), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(kinds()->itemData(i).toString().toStdString(), expected[static_cast<std::size_t>(i)].second);
    }
}

TEST_F(MailboxEditorTest, KindChangeStoresTheKindAndRelabelsThePage) {
    load({mailbox("Home", kind::Pop3, "ID1")});
    editor.selectMailbox(0);
    struct Case {
        char code;
        const char* user;
        const char* server;  // null: hidden, Exchange controls shown
    };
    // The order is deliberate. The mailbox starts as 'P', and setting a combo box to its current
    // index signals no change, so 'P' comes last. 'M' occurs twice, which makes the Exchange
    // controls appear from two different kinds and disappear again into two others.
    const Case cases[] = {
        {'M', "~Profile name", nullptr},          {'H', "~User name", "~Proxy Server"},
        {'Y', "~User name", "~Proxy Server"},     {'N', "~User name", "~Proxy Server"},
        {'A', "~User name", "~POP3 (incoming mail) Server"}, {'M', "~Profile name", nullptr},
        {'P', "~User name", "~POP3 (incoming mail) Server"},
    };
    for (const Case& c : cases) {
        kinds()->setCurrentIndex(kinds()->findData(QString(QLatin1Char(c.code))));
        EXPECT_EQ(mailboxes()[0].cKind, c.code);
        EXPECT_EQ(get<QLabel>("lblUser")->text().toStdString(), c.user) << c.code;
        // The Exchange controls and the server field exclude each other, so one flag decides what
        // is expected of both groups.
        const bool exchange = c.server == nullptr;
        EXPECT_EQ(shown("edsServer"), !exchange) << c.code;
        EXPECT_EQ(shown("lblServer"), !exchange) << c.code;
        if (!exchange) EXPECT_EQ(get<QLabel>("lblServer")->text().toStdString(), c.server) << c.code;
        for (const char* name : {"MAPIFolders", "MAPIRefresh", "Button1", "Button2", "lblMAPIFolders"}) {
            EXPECT_EQ(shown(name), exchange) << c.code << " " << name;
        }
    }
}

TEST_F(MailboxEditorTest, FieldEditsGoStraightIntoTheSelectedRecord) {
    load({mailbox("Home", kind::Pop3, "ID1"), mailbox("Work", kind::Pop3, "ID2")});
    editor.selectMailbox(1);
    struct Case {
        const char* control;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        std::string (*field)(const MailboxRecord&);
    };
    const Case cases[] = {
        {"edsUser", [](const MailboxRecord& r) { return r.sUser.str(); }},
        {"edsPass", [](const MailboxRecord& r) { return r.sPass.str(); }},
        {"edsServer", [](const MailboxRecord& r) { return r.sServer.str(); }},
        {"EdsUserEmailProg", [](const MailboxRecord& r) { return r.sEmailProg.str(); }},
        {"edsUserWave", [](const MailboxRecord& r) { return r.sWave.str(); }},
        {"edsUserAvi", [](const MailboxRecord& r) { return r.sAVI.str(); }},
    };
    for (const Case& c : cases) {
        // Setting the text from code is enough for these fields to store it; no key press is
        // needed. The é checks the conversion, since the record holds it as the two UTF-8 bytes C3
        // A9.
        edit(c.control)->setText(QStringLiteral("typed é"));
        EXPECT_EQ(c.field(mailboxes()[1]), "typed \xC3\xA9") << c.control;
        // The mailbox that is not selected must stay as it was, which catches a write to the wrong
        // index.
        EXPECT_NE(c.field(mailboxes()[0]), "typed \xC3\xA9") << c.control;
    }

    QLineEdit* name = edit("edsName");
    // clear() changes the text without a key event, so the record still holds "Work". The typed
    // keys then bring both the record and the list row up to the full text, "Office".
    name->clear();
    EXPECT_EQ(mailboxes()[1].sName.str(), "Work");  // the name waits for a key release
    QTest::keyClicks(name, "Office");
    EXPECT_EQ(mailboxes()[1].sName.str(), "Office");
    EXPECT_EQ(users()->item(1)->text(), QStringLiteral("Office"));
    EXPECT_EQ(users()->item(0)->text(), QStringLiteral("Home"));
}

TEST_F(MailboxEditorTest, EditsWithoutASelectedMailboxChangeNothing) {
    load({mailbox("Home", kind::Pop3, "ID1")});
    // The whole record is copied as raw bytes, so a change in any of its fields is noticed and not
    // just in those the test would think of naming.
    const std::string before(reinterpret_cast<const char*>(&mailboxes()[0]), sizeof(MailboxRecord));
    edit("edsUser")->setText(QStringLiteral("nobody"));
    QTest::keyClicks(edit("edsName"), "x");
    // Index 3 is Hotmail in the kind list, so a stray write would change the record's kind from
    // 'P'.
    kinds()->setCurrentIndex(3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&mailboxes()[0]), sizeof(MailboxRecord)), before);
    EXPECT_EQ(selectedRow(), -1);
}

TEST_F(MailboxEditorTest, AddAppendsACheckedPop3MailboxWithBlankDefaults) {
    // The selected mailbox is a Yahoo one, so the 'P' expected below shows that a new mailbox does
    // not take over the kind of the selected one.
    load({mailbox("Home", kind::Yahoo, "ID1")});
    editor.selectMailbox(0);
    // Two mailboxes are added in a row to compare their identifiers. The host's clock is not moved
    // between the clicks, so the time it gives cannot be what keeps them apart.
    click("cmdAdd");
    click("cmdAdd");
    ASSERT_EQ(mailboxes().size(), 3u);
    // Taken after both clicks, because adding to the vector can move its records and leave an
    // earlier reference dangling.
    const MailboxRecord& added = mailboxes()[2];
    EXPECT_EQ(added.cKind, 'P');
    EXPECT_EQ(added.bDisabled, 0);
    EXPECT_EQ(added.sName.str(), "");
    EXPECT_EQ(added.sUser.str(), "");
    EXPECT_EQ(added.sPass.str(), "");
    EXPECT_EQ(added.sServer.str(), "");
    // These three fields start with a single blank, unlike the name, user, password and server
    // above, and the page shows the blank as it is.
    EXPECT_EQ(added.sEmailProg.str(), " ");
    EXPECT_EQ(added.sWave.str(), " ");
    EXPECT_EQ(added.sAVI.str(), " ");
    EXPECT_EQ(added.sMailboxId.str().size(), 16u);
    EXPECT_NE(added.sMailboxId.str(), mailboxes()[1].sMailboxId.str());
    EXPECT_EQ(mailboxes()[0].sName.str(), "Home");

    ASSERT_EQ(users()->count(), 3);
    EXPECT_EQ(users()->item(2)->text(), QString());
    EXPECT_EQ(users()->item(2)->checkState(), Qt::Checked);
    // The new mailbox is selected at once, so what is typed next goes into it, as the end of this
    // test shows.
    EXPECT_EQ(selectedRow(), 2);
    EXPECT_EQ(text("EdsUserEmailProg"), " ");
    EXPECT_EQ(text("edsName"), "");
    EXPECT_EQ(kinds()->currentData().toString(), QStringLiteral("P"));
    EXPECT_TRUE(get<QPushButton>("cmdDel")->isEnabled());
    EXPECT_TRUE(get<QPushButton>("cmdCopy")->isEnabled());

    QTest::keyClicks(edit("edsName"), "New");
    EXPECT_EQ(mailboxes()[2].sName.str(), "New");
    EXPECT_EQ(mailboxes()[1].sName.str(), "");
}

// The source is disabled and of kind APOP. The copy takes over the kind but not the disabled flag,
// and it gets an identifier of its own in the usual 16 characters.
TEST_F(MailboxEditorTest, CopyTakesTheShownFieldsUnderANewIdentifier) {
    MailboxRecord off = mailbox("Work", kind::Apop, "ID2");
    off.bDisabled = 1;
    load({mailbox("Home", kind::Pop3, "ID1"), off});
    editor.selectMailbox(1);
    click("cmdCopy");
    ASSERT_EQ(mailboxes().size(), 3u);
    const MailboxRecord& copy = mailboxes()[2];
    const MailboxRecord& original = mailboxes()[1];
    EXPECT_EQ(copy.sName.str(), "Work");
    EXPECT_EQ(copy.sUser.str(), original.sUser.str());
    EXPECT_EQ(copy.sPass.str(), "secret");
    EXPECT_EQ(copy.sServer.str(), original.sServer.str());
    EXPECT_EQ(copy.sEmailProg.str(), original.sEmailProg.str());
    EXPECT_EQ(copy.sWave.str(), original.sWave.str());
    EXPECT_EQ(copy.sAVI.str(), original.sAVI.str());
    EXPECT_EQ(copy.cKind, 'A');
    EXPECT_EQ(copy.bDisabled, 0);
    EXPECT_EQ(copy.sMailboxId.str().size(), 16u);
    EXPECT_NE(copy.sMailboxId.str(), "ID2");
    EXPECT_EQ(users()->item(2)->text(), QStringLiteral("Work"));
    EXPECT_EQ(users()->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(selectedRow(), 2);

    // After Copy the new row is the selected one, so this edit has to land in the copy and leave
    // the mailbox it came from alone.
    edit("edsUser")->setText(QStringLiteral("changed"));
    EXPECT_EQ(mailboxes()[2].sUser.str(), "changed");
    EXPECT_EQ(mailboxes()[1].sUser.str(), "Work-user");
}

// Folder selections are stored in the data directory by mailbox identifier, so a copy needs a
// stored selection of its own or it would start without one.
TEST_F(MailboxEditorTest, CopyOfAnExchangeMailboxKeepsItsFolderSelectionUnderTheNewIdentifier) {
    const std::vector<FolderInfo> saved = {
        {"Store", "S1", "S1", 0, 0}, {" Root", "R1", "S1", 1, 1}, {"    Inbox", "F1", "S1", 1, 1}};
    ASSERT_TRUE(saveFolderSelection(host.dataDir(), "ID1", saved).ok);
    load({mailbox("Exchange", kind::Exchange, "ID1")});
    editor.selectMailbox(0);
    ASSERT_EQ(folders()->count(), 3);
    folders()->item(2)->setCheckState(Qt::Unchecked);  // as shown, not as saved
    click("cmdCopy");
    const std::string newId = mailboxes()[1].sMailboxId.str();
    // Built from the saved rows with the third tick removed, which is the state on screen when
    // Copy was clicked.
    std::vector<FolderInfo> expected = saved;
    expected[2].checked = 0;
    EXPECT_EQ(readFolderSelection(host.dataDir(), newId), expected);
    // The change was made on the page but never stored for ID1, and Copy must not store it there
    // as a side effect.
    EXPECT_EQ(readFolderSelection(host.dataDir(), "ID1"), saved);
    EXPECT_EQ(mailboxes()[1].cKind, 'M');
    EXPECT_TRUE(shown("MAPIFolders"));
    EXPECT_EQ(folders()->count(), 3);
}

TEST_F(MailboxEditorTest, DeleteAsksUnlessAutoConfirmAndNoKeepsEverything) {
    load({mailbox("Home", kind::Pop3, "ID1"), mailbox("Work", kind::Pop3, "ID2")});
    editor.selectMailbox(0);
    // With the answer No, the model, the list, the selection and the fields all have to stay as
    // they are.
    answerYes = false;
    click("cmdDel");
    // The question handler records the caption and the text with a bar between them; only the text
    // carries the translator's mark.
    EXPECT_EQ(questions, std::vector<std::string>{"Parvolant32 | ~Are you sure you want to delete?"});
    EXPECT_EQ(mailboxes().size(), 2u);
    EXPECT_EQ(users()->count(), 2);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(text("edsName"), "Home");

    answerYes = true;
    click("cmdDel");
    ASSERT_EQ(mailboxes().size(), 1u);
    EXPECT_EQ(mailboxes()[0].sName.str(), "Work");
    ASSERT_EQ(users()->count(), 1);
    EXPECT_EQ(users()->item(0)->text(), QStringLiteral("Work"));
    // Deleting leaves no row selected, even though "Work" has moved up into row 0.
    EXPECT_EQ(selectedRow(), -1);
    for (const char* field : {"edsName", "edsUser", "edsPass", "edsServer", "EdsUserEmailProg", "edsUserWave",
                              "edsUserAvi"}) {
        EXPECT_EQ(text(field), "") << field;
    }
    EXPECT_FALSE(get<QGroupBox>("grpSelectedMailbox")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("cmdDel")->isEnabled());
    EXPECT_FALSE(get<QPushButton>("cmdCopy")->isEnabled());
    // Emptying the fields sends change signals. "Work" now sits at index 0, where the deleted
    // mailbox was, so this makes sure that the clearing was not written into it.
    EXPECT_EQ(mailboxes()[0].sUser.str(), "Work-user");

    // With this flag set, Delete goes ahead without asking, so the list of questions stays empty.
    host.model().settings.bAutoConfirm = 1;
    questions.clear();
    editor.selectMailbox(0);
    click("cmdDel");
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(mailboxes().empty());
    EXPECT_EQ(users()->count(), 0);
}

TEST_F(MailboxEditorTest, ApplyReadsTheCheckMarksOfAllMailboxes) {
    MailboxRecord off = mailbox("Off", kind::Pop3, "ID2");
    off.bDisabled = 1;
    load({mailbox("Home", kind::Pop3, "ID1"), off});
    // The two marks are swapped, so each mailbox has to take its own new state and neither passes
    // by staying as it was.
    users()->item(0)->setCheckState(Qt::Unchecked);
    users()->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(mailboxes()[0].bDisabled, 0);  // only Apply reads them
    editor.storeEnabledFlags();
    EXPECT_EQ(mailboxes()[0].bDisabled, 1);
    EXPECT_EQ(mailboxes()[1].bDisabled, 0);
}

TEST_F(MailboxEditorTest, BrowseButtonsPickTheirFilterAndFollowTheArgumentRule) {
    load({mailbox("Home", kind::Pop3, "ID1")});
    editor.selectMailbox(0);
    struct Case {
        const char* button;
        const char* control;
        const char* before;
        std::optional<std::string> chosen;
        const char* call;
        const char* after;
    };
    // The number in the expected call is the value of the filter: 3 for the program field, 2 for
    // the sound field and 1 for the video field. The path after it is the program part of the
    // field, without quotes and arguments. The third case is a cancelled dialog, which leaves the
    // field as it was.
    const Case cases[] = {
        {"cmdEEmailBrowse", "EdsUserEmailProg", "\"/opt/mail client/run\" -new", "/opt/mail client/run",
         "3 /opt/mail client/run", "\"/opt/mail client/run\" -new"},
        {"cmdEEmailBrowse", "EdsUserEmailProg", "\"/opt/mail client/run\" -new", "/opt/other mail/go",
         "3 /opt/mail client/run", "\"/opt/other mail/go\""},
        {"cmdEEmailBrowse", "EdsUserEmailProg", "/usr/bin/mail -x", std::nullopt, "3 /usr/bin/mail",
         "/usr/bin/mail -x"},
        {"cmdUWaveBrowsr", "edsUserWave", "", "/sounds/new.wav", "2 ", "/sounds/new.wav"},
        {"cmdUAVIbrowsr", "edsUserAvi", " ", "/movies/a clip.avi", "1 ", "\"/movies/a clip.avi\""},
    };
    for (const Case& c : cases) {
        edit(c.control)->setText(QString::fromUtf8(c.before));
        chooserCalls.clear();
        // Exactly one answer is queued for each click, since the chooser takes it out when called.
        chooserAnswers = {c.chosen};
        click(c.button);
        EXPECT_EQ(chooserCalls, std::vector<std::string>{c.call}) << c.button;
        EXPECT_EQ(text(c.control), c.after) << c.button;
    }
    // The result must also reach the record. The program field went through three cases, and the
    // last of them was cancelled, so the record holds the text set before that click.
    EXPECT_EQ(mailboxes()[0].sAVI.str(), "\"/movies/a clip.avi\"");
    EXPECT_EQ(mailboxes()[0].sWave.str(), "/sounds/new.wav");
    EXPECT_EQ(mailboxes()[0].sEmailProg.str(), "/usr/bin/mail -x");
}

// Unlike Browse, Test hands over the whole field: the command goes out with its quotes and its
// argument -new. The values come from mailbox(), and the host only records them.
TEST_F(MailboxEditorTest, TestButtonsHandTheFieldsToTheProgram) {
    load({mailbox("Home", kind::Pop3, "ID1")});
    editor.selectMailbox(0);
    click("cmdUserEmailProgTest");
    click("cmdUserWaveTest");
    click("cmdTestUserAvi");
    EXPECT_EQ(host.started, (std::vector<std::string>{"program \"/opt/mail client/run\" -new",
                                                      "sound /sounds/ding.wav", "video /movies/mail.avi"}));
}

TEST_F(MailboxEditorTest, TickingATopLevelEntryTicksItsSubfoldersOnly) {
    ASSERT_TRUE(saveFolderSelection(host.dataDir(), "ID1",
                                    {{"Store", "S1", "S1", 0, 0},
                                     {" Root", "R1", "S1", 0, 1},
                                     {"    Inbox", "F1", "S1", 0, 1},
                                     {"       Sub", "F2", "S1", 0, 1},
                                     {"Other store", "S2", "S2", 0, 0},
                                     {" Root 2", "R2", "S2", 0, 1}})
                    .ok);
    load({mailbox("Exchange", kind::Exchange, "ID1")});
    editor.selectMailbox(0);
    QListWidget* list = folders();
    ASSERT_EQ(list->count(), 6);
    // One digit for each row from top to bottom, so the whole list can be compared in a single
    // string.
    auto ticks = [&] {
        std::string out;
        for (int i = 0; i < list->count(); ++i) out += list->item(i)->checkState() == Qt::Checked ? '1' : '0';
        return out;
    };
    // A top-level entry is one without a leading blank. Its tick passes down to the rows below it
    // until the next such entry, here rows 1 to 3, and stops before "Other store" in row 4.
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(ticks(), "111100");
    list->item(2)->setCheckState(Qt::Unchecked);  // a sub-entry passes nothing on
    EXPECT_EQ(ticks(), "110100");
    list->item(4)->setCheckState(Qt::Checked);
    EXPECT_EQ(ticks(), "110111");
    // Removing a top-level tick passes down as well: rows 0 to 3 end up clear, including row 2,
    // which was clear already, and the second store keeps its two ticks.
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(ticks(), "000011");

    // Leaving the list stores the selection.
    QFocusEvent leave(QEvent::FocusOut);
    // The event is sent directly, because the list in an editor that is never shown has no real
    // focus to lose.
    QApplication::sendEvent(list, &leave);
    const auto saved = readFolderSelection(host.dataDir(), "ID1");
    ASSERT_EQ(saved.size(), 6u);
    EXPECT_EQ(saved[4].checked, 1);
    EXPECT_EQ(saved[0].checked, 0);
    // The name is stored with its leading blank, which the page needs to tell folders from
    // top-level entries when it reads the file again.
    EXPECT_EQ(saved[5].displayName, " Root 2");

    // Apply stores the selected Exchange mailbox's selection too.
    list->item(5)->setCheckState(Qt::Unchecked);
    // No focus event is sent this time, so the changed tick can reach the file only through this
    // call.
    editor.storeEnabledFlags();
    EXPECT_EQ(readFolderSelection(host.dataDir(), "ID1")[5].checked, 0);
}

// The fixture gives the editor no Exchange sessions, and this test sets none, which is the state
// the message describes.
TEST_F(MailboxEditorTest, ExchangeButtonsWithoutMapiSayItIsNotInstalled) {
    // One saved entry is enough to show that the buttons leave the list alone: its count has to
    // stay at 1 after each click.
    ASSERT_TRUE(saveFolderSelection(host.dataDir(), "ID1", {{"Store", "S1", "S1", 1, 0}}).ok);
    load({mailbox("Exchange", kind::Exchange, "ID1")});
    editor.selectMailbox(0);
    for (const char* button : {"Button2", "Button1", "MAPIRefresh"}) {
        messages.clear();
        click(button);
        EXPECT_EQ(messages, std::vector<std::string>{"~You don't have MAPI installed!"}) << button;
        EXPECT_EQ(folders()->count(), 1) << button;
        EXPECT_EQ(text("edsUser"), "Exchange-user");
    }
}

TEST_F(MailboxEditorTest, SecurityChoiceIsKeptByMailboxAndNewMailboxesWantTls) {
    load({mailbox("Old", kind::Pop3, "ID1"), mailbox("Web", kind::Yahoo, "ID2")});
    SecuritySettings& security = host.model().security;
    auto* box = get<QComboBox>("cmbSecurity");
    // Each item's data holds the number of its security value, so the test does not depend on the
    // order or wording of the items.
    const auto chosen = [&] { return static_cast<ConnectionSecurity>(box->currentData().toInt()); };

    // A mailbox from before the setting keeps its automatic choice.
    editor.selectMailbox(0);
    // isHidden() asks whether the box itself was hidden, which also works while the editor has
    // never been shown.
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(chosen(), ConnectionSecurity::Automatic);
    EXPECT_TRUE(security.mailboxes.empty()) << "showing stores nothing";
    box->setCurrentIndex(box->findData(static_cast<int>(ConnectionSecurity::Tls)));
    // The choice is stored in the security settings under the mailbox's identifier, and not in the
    // mailbox record.
    EXPECT_EQ(security.forMailbox("ID1").security, ConnectionSecurity::Tls);

    editor.selectMailbox(1);
    EXPECT_TRUE(box->isHidden()) << "only POP3 mailboxes have it";

    click("cmdAdd");
    const std::string added = mailboxes()[2].sMailboxId.str();
    // A new mailbox starts with STARTTLS stored explicitly, in contrast to the older one above,
    // for which nothing was stored until the user chose.
    EXPECT_EQ(security.forMailbox(added).security, ConnectionSecurity::StartTls);
    EXPECT_EQ(chosen(), ConnectionSecurity::StartTls);
    auto* list = qobject_cast<QListView*>(box->view());
    // The automatic entry stays in the box, so findData still finds it, but its row in the
    // drop-down list is hidden for a new mailbox.
    EXPECT_TRUE(list->isRowHidden(box->findData(static_cast<int>(ConnectionSecurity::Automatic))));
    box->setCurrentIndex(box->findData(static_cast<int>(ConnectionSecurity::None)));
    EXPECT_EQ(security.forMailbox(added).security, ConnectionSecurity::None);

    editor.selectMailbox(0);
    // Moving through the other mailboxes and changing the new one must not have touched the choice
    // made for ID1.
    EXPECT_EQ(chosen(), ConnectionSecurity::Tls);
    click("cmdCopy");
    // The copy is the fourth mailbox, index 3, after Old, Web and the added one. It takes the
    // security of its source under its new identifier and not the default for new mailboxes.
    EXPECT_EQ(security.forMailbox(mailboxes()[3].sMailboxId.view()).security, ConnectionSecurity::Tls);
}

}  // namespace
}  // namespace prv::test
