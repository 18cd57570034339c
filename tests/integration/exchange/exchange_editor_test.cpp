// The Exchange buttons of the mailbox editor and the profile chooser, with
// real widgets on a real Dovecot: a profile made in the chooser and tested,
// Browse taking it, Test and Refresh listing the account afresh, a wrong
// password. The windows are rendered to PNG files beside the test.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>

#include "config/mailboxes/mailbox_editor.h"
#include "core/exchange/folder_selection.h"
#include "tests/config/mailboxes/fake_host.h"
#include "tests/integration/exchange/imap_fixture.h"
#include "widgets/exchange/exchange_profile_chooser.h"

namespace prv::test {
namespace {

// Returns each text unchanged, so the chooser test can compare the messages in plain English.
class PlainTranslator final : public Translator {
public:
    std::string translate(std::string_view english) override { return std::string(english); }
    std::string translateBack(std::string_view text) override { return std::string(text); }
};

// Finds a widget by object name and type; the right name with another type also gives null. The
// failure prints the name before the caller uses the pointer, and EXPECT is needed because the
// function returns a value.
template <class T>
T* child(QWidget& w, const char* name) {
    T* found = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Saves a picture of the widget without showing it on screen. The size is the larger of the hint
// and the current size in each direction, so a window is never made smaller for the picture. A
// failed save fails the test.
void render(QWidget& w, const std::string& file) {
    w.resize(w.sizeHint().expandedTo(w.size()));
    const std::string path = std::string(PRV_BINARY_DIR) + "/" + file;
    EXPECT_TRUE(w.grab().save(QString::fromStdString(path))) << path;
    std::printf("rendered %s\n", path.c_str());
}

// Gives the row texts in order with their leading spaces kept, so a comparison also checks how
// deep each folder is nested.
std::vector<std::string> captions(QListWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i)->text().toStdString());
    return out;
}

class ExchangeEditor : public ImapFixture {
protected:
    PlainTranslator tr;
    // Messages pile up in the order they were told until a test clears them, so each comparison
    // covers all that was said since the last clear.
    std::vector<std::string> messages;
    std::function<void(const QString&)> tell() {
        return [this](const QString& text) { messages.push_back(text.toStdString()); };
    }
};

TEST_F(ExchangeEditor, ProfileMadeInTheChooserIsTestedAndChosen) {
    dovecot->addUser("chooser", "secret");
    ExchangeProfileChooser chooser(profilesPath, tr, nullptr);
    chooser.setMessageHandler(tell());
    // New opens the real field editor; the test fills it as a user would.
    chooser.setFieldsPrompt([&](const ImapProfile& start) -> std::optional<ImapProfile> {
        // A new profile starts with port 993, the usual one for IMAP over TLS. Choosing "none"
        // below must turn it into 143.
        EXPECT_EQ(start.port, 993);
        ExchangeProfileEditor fields(start, tr, &chooser);
        child<QLineEdit>(fields, "edsProfileName")->setText("Office");
        child<QLineEdit>(fields, "edsProfileHost")->setText("127.0.0.1");
        child<QComboBox>(fields, "cbProfileSecurity")->setCurrentText("none");
        EXPECT_EQ(child<QSpinBox>(fields, "edsProfilePort")->value(), 143) << "the usual port follows the security";
        // The port is set after the security, because choosing the security changes the port as
        // well and could overwrite a value entered earlier.
        child<QSpinBox>(fields, "edsProfilePort")->setValue(dovecot->imapPort());
        child<QLineEdit>(fields, "edsProfileLogin")->setText("chooser");
        // The picture is taken only while the chooser's list is still empty, that is, for the
        // first profile.
        if (captions(*child<QListWidget>(chooser, "lstProfiles")).empty()) render(fields, "exchange-profile-fields.png");
        return fields.profile();
    });
    EXPECT_FALSE(child<QPushButton>(chooser, "cmdOk")->isEnabled()) << "nothing to choose yet";
    child<QPushButton>(chooser, "cmdProfileNew")->click();
    EXPECT_EQ(captions(*child<QListWidget>(chooser, "lstProfiles")),
              std::vector<std::string>{"Office  (chooser@127.0.0.1)"});
    // The profile is read back from the file, so this checks what was saved and not only what the
    // list shows.
    const auto saved = readImapProfiles(profilesPath);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (ImapProfile{"Office", "127.0.0.1", dovecot->imapPort(), ImapSecurity::None, "chooser"}));
    struct stat st {};
    ASSERT_EQ(::stat(profilesPath.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the owner may read and write,
    // group and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    child<QLineEdit>(chooser, "edsProfilePass")->setText("wrong");
    child<QPushButton>(chooser, "cmdProfileTest")->click();
    child<QLineEdit>(chooser, "edsProfilePass")->setText("secret");
    child<QPushButton>(chooser, "cmdProfileTest")->click();
    // The wrong password was tried first, so the order of the two messages shows that the second
    // test took the newly typed one.
    EXPECT_EQ(messages, (std::vector<std::string>{"Wrong profile name or password",
                                                  "The profile and the password are correct!"}));
    render(chooser, "exchange-profile-chooser.png");

    chooser.accept();
    const auto chosen = chooser.chosen();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "Office");
    // The password comes from the chooser's own field, where "secret" was the last text typed; the
    // profile returned by the field editor has none.
    EXPECT_EQ(chosen->password, "secret");

    // A second profile of the same name is refused and nothing is lost.
    int prompts = 0;
    chooser.setFieldsPrompt([&](const ImapProfile& start) -> std::optional<ImapProfile> {
        // The first answer is the duplicate name. Should the chooser ask again after refusing it,
        // this cancels, so the test cannot go round for ever.
        if (++prompts > 1) return std::nullopt;
        ImapProfile p = start;
        p.name = "Office";
        p.host = "elsewhere.invalid";
        return p;
    });
    messages.clear();
    child<QPushButton>(chooser, "cmdProfileNew")->click();
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot save the profiles: Two profiles are named Office"});
    // The file must equal what was read before the attempt, so the profile for "elsewhere.invalid"
    // was not written and the first one was not replaced.
    EXPECT_EQ(readImapProfiles(profilesPath), saved);
    // The test selects no row itself, so the remaining profile must still be the current one after
    // the refused addition.
    child<QPushButton>(chooser, "cmdProfileDelete")->click();
    EXPECT_TRUE(readImapProfiles(profilesPath).empty());
}

TEST_F(ExchangeEditor, BrowseTestAndRefreshListTheAccount) {
    const std::string user = addAccount("editor");
    dovecot->createFolder(user, "Work");
    dovecot->createFolder(user, "Work.Plans");
    dovecot->createFolder(user, "Work.Trips");
    // This translator puts "~" in front of a text, so the messages expected below also prove that
    // they went through translation.
    MarkingTranslator marking;
    FakePropertiesHost host(marking);
    ImapExchangeOptions options{profilesPath};
    // Browse is pressed three times: a wrong password, cancelled, right.
    std::deque<std::optional<ImapChosenProfile>> choices{ImapChosenProfile{user, "bad"}, std::nullopt,
                                                         ImapChosenProfile{user, "pw"}};
    // Each press of Browse uses up one entry. Taking the front of an empty deque is undefined, so
    // another press would need another entry in the list above.
    options.chooseProfile = [&] {
        auto next = choices.front();
        choices.pop_front();
        return next;
    };
    ImapExchangeSessions sessions(options);
    MailboxEditor editor(host);
    editor.setExchangeSessions(sessions);
    editor.setMessageHandler(tell());
    editor.fillKindList();
    MailboxRecord r = mailbox("Office", kind::Exchange, "EXCHANGE00000001");
    // User and password start out blank, so a name found in the record later can only have come
    // from Browse.
    r.sUser = "";
    r.sPass = "";
    // The model is filled before the list is built from it, and only then is there a mailbox to
    // select.
    host.model().mailboxes = {r};
    editor.fillMailboxList();
    editor.selectMailbox(0);
    auto& folders = *child<QListWidget>(editor, "MAPIFolders");

    child<QPushButton>(editor, "Button1")->click();
    EXPECT_EQ(messages, std::vector<std::string>{"~Wrong profile name or password"});
    child<QPushButton>(editor, "Button1")->click();
    EXPECT_EQ(messages.size(), 1u) << "cancelled: nothing said";
    EXPECT_EQ(folders.count(), 0);
    messages.clear();
    child<QPushButton>(editor, "Button1")->click();
    EXPECT_TRUE(messages.empty());
    // The chosen name must reach both the visible field and the mailbox record.
    EXPECT_EQ(child<QLineEdit>(editor, "edsUser")->text().toStdString(), user);
    EXPECT_EQ(host.model().mailboxes[0].sUser.str(), user);
    // The row numbers used below follow this order: 0 is the store, 2 INBOX, 3 Work, 4 Plans and 5
    // Trips. Deeper folders have more leading spaces, four for Work and seven for Plans.
    EXPECT_EQ(captions(folders), (std::vector<std::string>{"editor@127.0.0.1", " Mailboxes", "    INBOX", "    Work",
                                                           "       Plans", "       Trips"}));
    // Ticking the store ticks every folder; INBOX is unticked again. Leaving
    // the list stores the choice.
    folders.item(0)->setCheckState(Qt::Checked);
    folders.item(2)->setCheckState(Qt::Unchecked);
    // The loss of focus is sent by hand, as nothing here moves the real focus. sendEvent returns
    // only after the event was handled, so the saved selection can be read straight away and the
    // event may live on the stack.
    QFocusEvent leaving(QEvent::FocusOut);
    QApplication::sendEvent(&folders, &leaving);
    std::vector<int> ticks;
    for (const FolderInfo& f : readFolderSelection(host.dataDir(), "EXCHANGE00000001")) ticks.push_back(f.checked);
    // Ticking row 0 gave six ones, and unticking row 2 changed only INBOX to 0. The store stays
    // ticked although one of its folders is not.
    EXPECT_EQ(ticks, (std::vector<int>{1, 1, 0, 1, 1, 1}));
    render(editor, "exchange-mailbox-editor.png");

    child<QLineEdit>(editor, "edsPass")->setText("pw");
    child<QPushButton>(editor, "Button2")->click();
    EXPECT_EQ(messages, std::vector<std::string>{"~The profile and the password are correct!"});

    // Refresh after another client renamed a folder: the listing follows the
    // server, the other ticks stay.
    dovecot->renameFolder(user, "Work.Trips", "Work.Travel");
    child<QPushButton>(editor, "MAPIRefresh")->click();
    EXPECT_EQ(captions(folders), (std::vector<std::string>{"editor@127.0.0.1", " Mailboxes", "    INBOX", "    Work",
                                                           "       Plans", "       Travel"}));
    EXPECT_EQ(folders.item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(folders.item(4)->checkState(), Qt::Checked);
    // This Dovecot gives no MAILBOXID: a folder is known by its name, and
    // renamed it is a new, unticked one.
    EXPECT_EQ(folders.item(5)->checkState(), Qt::Unchecked);

    messages.clear();
    child<QLineEdit>(editor, "edsPass")->setText("wrong");
    child<QPushButton>(editor, "Button2")->click();
    EXPECT_EQ(messages, std::vector<std::string>{"~Wrong profile name or password"});
    // A failed log-on must not empty the list, or the user's ticks would disappear from view
    // because of a mistyped password.
    EXPECT_EQ(folders.count(), 6) << "the list keeps what it showed";
}

}  // namespace
}  // namespace prv::test
