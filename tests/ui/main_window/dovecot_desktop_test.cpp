// The desktop program against a real Dovecot on loopback: the tray after a
// check that found mail, acknowledging it, and a message marked in the
// headers view and deleted on the server by the next check.
#include <QAbstractItemModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/exchange/folder_selection.h"
#include "core/exchange/imap_profiles.h"
#include "platform/imap/exchange_over_imap.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/servers/dovecot_server.h"
#include "tests/support/servers/file_text.h"
#include "tests/support/servers/smtp_sink.h"
#include "tests/support/servers/test_certificates.h"
#include "tests/ui/main_window/desktop_fixture.h"
#include "ui/dialogs/certificate_dialog.h"
#include "ui/headers/headers_view.h"

namespace prv::test {
namespace {

// Drives the whole program as a user would and compares what it displays with what the mail server
// holds. One server is started for the whole test run and reached through the global pointer, so
// cases use user names of their own. A case first fills the model, then startProgram builds the
// program over it, checkAndWait clicks the check button and waits for the cycle to go idle, and
// the results are read from the header lines, the tray and the server's mailboxes. An answer to a
// modal dialog must be queued before the step that opens it; otherwise the dialog is rejected and
// TearDown fails the case.
struct Dovecot : ::testing::Environment {
    void SetUp() override { server = std::make_unique<DovecotServer>(); }
    void TearDown() override { server.reset(); }
    std::unique_ptr<DovecotServer> server;
};
// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment, so nothing here deletes it, and the pointer kept is only a way to reach it. Its
// server member stays null until the environment's SetUp has run.
Dovecot* dovecot = static_cast<Dovecot*>(::testing::AddGlobalTestEnvironment(new Dovecot));

std::string message(const std::string& from, const std::string& subject) {
    return "From: " + from + "\r\nTo: me@example.com\r\nSubject: " + subject +
           "\r\nDate: Wed, 30 Dec 2026 09:00:00 +0000\r\nMessage-ID: <" + subject +
           "@example.com>\r\n\r\nText of " + subject + "\r\n";
}

// Adds the server side to the desktop fixture: users with mail, a complete check, and ways to read
// the header lines. GoogleTest builds a new object for each case, so users_ starts again at 0.
class DovecotDesktopTest : public DesktopTest {
protected:
    // Valid only while tests run, because the environment creates the server in SetUp and drops it
    // in TearDown.
    DovecotServer& server() { return *dovecot->server; }

    // A user of its own, with the messages delivered, as the one mailbox.
    std::string mailboxWith(const std::vector<std::string>& subjects) {
        // Dovecot takes short names only.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test name keeps users of different cases apart on the shared server, and the counter
        // keeps apart several users within one case. MailFoundAnimatesUntilAcknowledged is cut to
        // 20 characters and, once lowered, gives "umailfoundanimatesunt1" and then the same with
        // 2. A new case therefore needs a name that differs within its first 20 characters.
        std::string name = "u" + test.substr(0, 20) + std::to_string(++users_);
        // The parameter is unsigned char because std::tolower is undefined for negative values
        // other than EOF.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        server().addUser(name, "pw");
        for (const std::string& subject : subjects) server().deliver(name, message("ann@example.com", subject));
        // Appends to the model rather than replacing its list. Callers can adjust the new entry
        // through model.mailboxes.back(), and those that loop clear the list first.
        addMailbox("Home", name, "pw", server().pop3Port());
        return name;
    }

    // Needs at least one mailbox, since a check without any may be over before the first wait
    // looks. A failed ASSERT leaves only this helper, and the calling case goes on.
    void checkAndWait() {
        control<QPushButton>("cmdParvolant").click();
        // The cycle is idle before the check begins too, so waiting only for the end could succeed
        // at once, before anything was checked.
        ASSERT_TRUE(waitUntil([&] { return cycle().running(); }));
        ASSERT_TRUE(waitForCheckToEnd());
    }

    HeadersView& view() { return head().headersView(); }
    // Takes the lines from the model, top to bottom, including those scrolled out of view. A
    // text's position in the list is its row number, which the cases use to find the line to
    // click; indexOf gives -1 when the text is absent.
    QStringList viewTexts() {
        QStringList texts;
        QAbstractItemModel& m = *view().model();
        for (int row = 0; row < m.rowCount(); ++row) texts << m.index(row, 0).data().toString();
        return texts;
    }
    // Whether the line is drawn in a strong red somewhere.
    // Off the selection, where the red is drawn as it is.
    bool drawnRed(int row) {
        view().clearSelection();
        view().setCurrentIndex(QModelIndex());
        QCoreApplication::processEvents();
        // visualRect answers in viewport coordinates, so the viewport is what gets grabbed; an
        // image of the whole view could be shifted by its frame.
        const QRect line = view().visualRect(view().model()->index(row, 0));
        const QImage image = view().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = line.top(); y <= line.bottom(); ++y) {
            for (int x = line.left(); x <= line.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // One strongly red pixel is enough. Pure red (255, 0, 0) passes, while white fails
                // on green and blue, and a half-blended edge pixel such as (255, 128, 128) fails
                // as well, so thin antialiased text needs at least one nearly solid pixel.
                if (c.red() > 180 && c.green() < 90 && c.blue() < 90) return true;
            }
        }
        return false;
    }

    int users_ = 0;
};

// Over POP3S, and after STLS for a mailbox with no choice stored, which is
// never checked in the clear once its server offered STLS.
TEST_F(DovecotDesktopTest, AnUntrustedCertificateIsShownAndOnceAcceptedTheMailboxIsChecked) {
    const TestCertificates certificates;
    // A second server for this case alone, because the shared one is started without this
    // certificate.
    DovecotServer secure(DovecotTls{certificates.selfSigned.certificate, certificates.selfSigned.key});
    for (const ConnectionSecurity security : {ConnectionSecurity::Tls, ConnectionSecurity::Automatic}) {
        SCOPED_TRACE(std::string(securityKeyword(security)));
        // The program of the previous round works on the same model, so it must be gone before the
        // mailboxes and stored security are replaced.
        program.reset();
        model.mailboxes.clear();
        model.security = {};
        // Both rounds share one server and so one log. With a single name, the successful login of
        // the first round would be found by the log search of the second.
        const std::string user = security == ConnectionSecurity::Tls ? "selfsigned" : "automatic";
        secure.addUser(user, "pw");
        secure.deliver(user, message("ann@example.com", "Sealed"));
        const int port = security == ConnectionSecurity::Tls ? secure.pop3sPort() : secure.pop3Port();
        MailboxRecord& box = addMailbox("Home", user, "pw", port);
        // The security entry is found by this id, so the id set here and the one given to
        // setForMailbox must be the same.
        box.sMailboxId = "SELFSIGNED000001";
        model.security.setForMailbox("SELFSIGNED000001", {security, ""});
        startProgram();

        QString fingerprint;
        // The answer runs later, from the fixture's timer while the dialog is open, and writes to
        // a local of this round. The wait for allAnswered below keeps that local alive until the
        // answer has run.
        modals.expect([&](QDialog& dialog) {
            auto* question = qobject_cast<CertificateDialog*>(&dialog);
            ASSERT_NE(question, nullptr) << dialog.metaObject()->className();
            fingerprint = question->fingerprintLabel()->text();
            question->acceptButton()->click();
        });
        checkAndWait();
        ASSERT_TRUE(waitUntil([&] { return modals.allAnswered(); }));
        // Accepting does not rescue the check that met the certificate: it still ends in an error,
        // and only the next check uses the stored acceptance.
        EXPECT_TRUE(viewTexts().contains(QStringLiteral("Home  ( Error )"))) << viewTexts().join('|').toStdString();
        const MailboxSecurity stored = model.security.forMailbox("SELFSIGNED000001");
        EXPECT_EQ(stored.acceptedCertificate, fingerprint.toStdString());
        EXPECT_EQ(stored.certificateServer, "127.0.0.1:" + std::to_string(port)) << "for that server only";
        // Matters for the Automatic round, where accepting must also replace the open choice with
        // a definite one.
        EXPECT_NE(stored.security, ConnectionSecurity::Automatic);
        EXPECT_FALSE(fingerprint.isEmpty());
        EXPECT_EQ(secure.logText().find("user=<" + user + ">"), std::string::npos) << "no password sent";

        checkAndWait();
        EXPECT_TRUE(viewTexts().contains(QStringLiteral("Home  ( 1 message )"))) << viewTexts().join('|').toStdString();
        EXPECT_TRUE(modals.unexpected().empty()) << "an accepted certificate asks no more";
    }
}

// Mail to the author that the server defers is told in the header window
// and kept when the program ends; the next run sends it.
TEST_F(DovecotDesktopTest, MailThatCouldNotGoIsShownAndSentAfterARestart) {
    mailboxWith({"Hi"});
    model.settings.sEmailAddress = "me@example.com";
    std::optional<SmtpSink> smtp;
    SmtpSinkOptions deferring;
    // A 4xx reply is a temporary refusal in SMTP, so the mail has to stay queued instead of being
    // given up.
    deferring.refusedRecipients = {{"author@maker.example", "451 4.3.0 Try again later"}};
    smtp.emplace(deferring);
    model.settings.sSMTPServer = "127.0.0.1:" + std::to_string(smtp->port());
    startProgram();
    // The queue belongs to the program's cycle, so the program must be running before mail can be
    // added to it directly.
    ASSERT_TRUE(cycle().replyQueue().add("author@maker.example", "Subject: Hello\r\n\r\n\r\nNice.\r\n"));
    checkAndWait();
    const QString line = QStringLiteral(
        "The mail to <author@maker.example> (\"Hello\") waits for the next check: 451 4.3.0 Try again later");
    EXPECT_TRUE(viewTexts().contains(line)) << viewTexts().join('|').toStdString();
    // In the status, as far as the tray's tip holds it.
    EXPECT_TRUE(head().windowTitle().contains(line)) << head().windowTitle().toStdString();
    EXPECT_TRUE(tray().trayIcon().toolTip().contains(QStringLiteral(") The mail to <author@maker.example>")))
        << tray().trayIcon().toolTip().toStdString();
    // The queue file is read only after the program has ended, and the next run starts from that
    // file.
    program.reset();
    EXPECT_NE(readFileText(settingsDir.path() / "mailqueue").value_or("").find("author@maker.example"),
              std::string::npos);

    // Replaces the deferring server with one that accepts. Its port may differ, so the setting is
    // written again before the program starts.
    smtp.emplace();
    model.settings.sSMTPServer = "127.0.0.1:" + std::to_string(smtp->port());
    startProgram();
    // Looked at before the check, so it proves the queue was loaded from disk and not filled
    // again.
    EXPECT_EQ(cycle().replyQueue().recipients, std::vector<std::string>{"author@maker.example"});
    checkAndWait();
    // Must be an ASSERT, since the next line reads the first received mail.
    ASSERT_TRUE(smtp->waitFor(1, std::chrono::seconds(10)));
    EXPECT_EQ(smtp->received()[0].recipients, std::vector<std::string>{"author@maker.example"});
    EXPECT_TRUE(cycle().replyQueue().empty());
}

TEST_F(DovecotDesktopTest, MailFoundAnimatesUntilAcknowledged) {
    struct Case {
        bool resetIcon;
        const char* afterAcknowledge;
    };
    for (const Case c : {Case{false, "gotmail.ico"}, Case{true, "nomail.ico"}}) {
        SCOPED_TRACE(c.resetIcon);
        program.reset();
        // Without this the second round would check the first round's user as well, and the tip
        // would no longer speak of 2 messages.
        model.mailboxes.clear();
        shown.clear();
        model.settings.bAnimatedIcons = 1;
        model.settings.bResetIcon = c.resetIcon;
        mailboxWith({"One", "Two"});
        startProgram();
        checkAndWait();
        EXPECT_TRUE(tray().tip().startsWith(QStringLiteral("You have 2 messages! ("))) << tray().tip().toStdString();
        EXPECT_FALSE(cycle().acknowledged());

        // The timer ticks too, so the recording may begin at either frame.
        shown.clear();
        // Ticks are called directly so the case need not wait for the timer. Four ticks give at
        // least four pictures, and the timer may add more, hence the comparison with >= below.
        for (int i = 0; i < 4; ++i) head().tick();
        ASSERT_GE(shown.size(), 4u);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i] == "gotmail1.ico" || shown[i] == "gotmail2.ico") << shown[i];
            if (i > 0) {
                EXPECT_NE(shown[i], shown[i - 1]) << "frames 1 and 2 take turns";
            }
        }

        trayEvent(QSystemTrayIcon::Trigger);
        EXPECT_TRUE(cycle().acknowledged());
        EXPECT_EQ(iconName(), c.afterAcknowledge);
        EXPECT_TRUE(head().isVisible());
        // Drops the picture set by the acknowledgement itself, so that whatever is recorded from
        // here on is a real change.
        shown.clear();
        for (int i = 0; i < 3; ++i) head().tick();
        trayEvent(QSystemTrayIcon::Trigger);  // acknowledged already: nothing changes
        EXPECT_TRUE(shown.empty()) << "no animation and no new picture once acknowledged";
        EXPECT_EQ(iconName(), c.afterAcknowledge);
    }
}

TEST_F(DovecotDesktopTest, MessageMarkedInTheHeadersIsDeletedByTheNextCheck) {
    // The window has to be on screen, because the case clicks in the header view and examines its
    // pixels.
    model.settings.bHeadersHidden = 0;
    const std::string user = mailboxWith({"Lunch", "Budget"});
    startProgram();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));
    checkAndWait();

    const QStringList texts = viewTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Home  ( 2 messages )"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("From:\t ann@example.com")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Subject:\t Lunch")));
    const int budget = static_cast<int>(texts.indexOf(QStringLiteral("Subject:\t Budget")));
    ASSERT_GE(budget, 0);
    EXPECT_FALSE(drawnRed(budget));

    view().scrollTo(view().model()->index(budget, 0));
    const QPoint at = view().visualRect(view().model()->index(budget, 0)).center();
    QTest::mouseClick(view().viewport(), Qt::RightButton, {}, at);
    QMenu& lineMenu = view().lineMenu();
    ASSERT_TRUE(lineMenu.isVisible());
    auto* deleteMessage = lineMenu.findChild<QAction*>(QStringLiteral("Deletemessage1"));
    ASSERT_NE(deleteMessage, nullptr);
    ASSERT_TRUE(deleteMessage->isEnabled());
    QString question;
    // Queued before the trigger below, which opens the question and returns only once it is
    // answered. That is why the text can be compared directly afterwards.
    modals.expect([&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        question = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    // Calling trigger() on an action does not close its menu as a mouse click would.
    lineMenu.hide();
    deleteMessage->trigger();
    EXPECT_EQ(question, QStringLiteral("Are you sure you want to delete?"));
    EXPECT_TRUE(drawnRed(budget)) << "a marked message is red";
    EXPECT_EQ(control<QPushButton>("cmdParvolant").text(), QStringLiteral("Update &Mailboxes"));
    EXPECT_EQ(item("Parvolantboxes").text(), QStringLiteral("Update Mailbo&xes"));
    EXPECT_EQ(server().messageCount(user), 2u) << "marking deletes nothing yet";

    checkAndWait();
    // An ASSERT, because front() on the next line needs a message. That the one left is Lunch
    // shows the mark hit the right message.
    ASSERT_EQ(server().messageCount(user), 1u);
    EXPECT_NE(server().messages(user).front().find("Subject: Lunch"), std::string::npos);
    EXPECT_EQ(control<QPushButton>("cmdParvolant").text(), QStringLiteral("Check &Mailboxes"));
    EXPECT_EQ(item("Parvolantboxes").text(), QStringLiteral("Check mailboxes"));
    EXPECT_FALSE(viewTexts().contains(QStringLiteral("Subject:\t Budget")));
    EXPECT_TRUE(viewTexts().contains(QStringLiteral("Subject:\t Lunch")));
}

TEST_F(DovecotDesktopTest, DoubleClickOnAMessageLineUpdatesTheAccountAndStartsTheMailboxProgram) {
    // Stands in for the mail client's account settings and notes each request as mailbox name, " /
    // " and program. With the path /bin/true the entry reads "Home / /bin/true".
    struct RecordingAccounts final : MailClientAccounts {
        void updateAccount(const MailboxRecord& mailbox, const std::string& program) override {
            updates.push_back(mailbox.sName.str() + " / " + program);
        }
        std::vector<std::string> updates;
    } recording;
    // startProgram hands this pointer to the program when it builds it, so it must be set before
    // that call.
    accounts = &recording;
    model.settings.bHeadersHidden = 0;
    model.settings.bFastPref = 1;
    model.settings.bCloseWindow = 1;
    mailboxWith({"Hello"});
    // A real program that ends at once and does nothing, so starting it leaves no window or
    // process behind.
    model.mailboxes.back().sEmailProg = "/bin/true";
    startProgram();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));
    checkAndWait();

    const int subject = static_cast<int>(viewTexts().indexOf(QStringLiteral("Subject:\t Hello")));
    ASSERT_GE(subject, 0);
    const QPoint at = view().visualRect(view().model()->index(subject, 0)).center();
    QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(recording.updates, std::vector<std::string>{"Home / /bin/true"});
    EXPECT_FALSE(head().isVisible()) << "bCloseWindow hides the window before the program starts";
}

// The properties delete the first mailbox after a check: the lines of the
// second still act on it, those of the deleted one on nothing.
TEST_F(DovecotDesktopTest, LinesFollowTheirMailboxWhenThePropertiesDeleteTheOneBefore) {
    useStandInProperties();
    model.settings.bHeadersHidden = 0;
    model.settings.bAutoConfirm = 1;
    const std::string first = mailboxWith({"Alpha"});
    model.mailboxes.back().sName = "First";
    // The two mailboxes need different ids, set before the program starts, so that a line can
    // still be matched to its mailbox after positions shift.
    model.mailboxes.back().sMailboxId = "id-first";
    const std::string second = mailboxWith({"Bravo", "Charlie"});
    model.mailboxes.back().sName = "Second";
    model.mailboxes.back().sMailboxId = "id-second";
    startProgram();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&head()));
    checkAndWait();

    item("Properties").trigger();
    ASSERT_EQ(made.size(), 1u);
    PropertiesHost& properties = made[0]->host;
    properties.model().mailboxes.erase(properties.model().mailboxes.begin());
    properties.saveSettings();
    // Tells the host that the properties are closed and then runs the program's own callback. The
    // dialog may be gone after that, so made[0] is not used again.
    made[0]->closed();

    // Right-clicks the line with the given text and triggers the named menu item; a null name
    // means that no menu may open. The row is looked up on each call, and the line is scrolled
    // into view so that the click lands on it.
    const auto choose = [&](const QString& text, const char* name) {
        const int row = static_cast<int>(viewTexts().indexOf(text));
        ASSERT_GE(row, 0) << text.toStdString();
        view().scrollTo(view().model()->index(row, 0));
        QTest::mouseClick(view().viewport(), Qt::RightButton, {},
                          view().visualRect(view().model()->index(row, 0)).center());
        QMenu& lineMenu = view().lineMenu();
        if (name == nullptr) {
            EXPECT_FALSE(lineMenu.isVisible()) << "the deleted mailbox's lines are inert";
            lineMenu.hide();
            return;
        }
        ASSERT_TRUE(lineMenu.isVisible());
        auto* action = lineMenu.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr);
        lineMenu.hide();
        action->trigger();
    };
    choose(QStringLiteral("Subject:\t Alpha"), nullptr);
    // Second was at position 1 when its lines were made and is now at 0, so going by the old
    // position would miss it. With bAutoConfirm set no answer is queued, and a question here would
    // fail the case in TearDown.
    choose(QStringLiteral("Subject:\t Charlie"), "Deletemessage1");
    EXPECT_EQ(model.mailboxes.size(), 1u);
    EXPECT_EQ(model.mailboxes[0].bDisabled, 0);

    checkAndWait();
    // First is no longer in the model, so its message stays on the server, while Second goes from
    // two messages to one.
    EXPECT_EQ(server().messageCount(first), 1u);
    ASSERT_EQ(server().messageCount(second), 1u);
    EXPECT_NE(server().messages(second).front().find("Subject: Bravo"), std::string::npos);
}

TEST_F(DovecotDesktopTest, ExchangeMailboxIsCheckedOverImapAndLeftUnread) {
    model.settings.bHeadersHidden = 0;
    TempDir config{"prv-head-config"};
    // Set before the profile path is asked for and before the program starts, so both use the
    // private directory and leave the user's own profiles alone.
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path().string());
    server().addUser("exdesk", "pw");
    server().deliver("exdesk", message("ann@example.com", "Minutes"), "", "");
    // "S" is the Maildir flag for a message already seen. Of the two messages only Minutes is
    // unread, which is why the check below reports 1 message.
    server().deliver("exdesk", message("bob@example.com", "Seen"), "", "S");
    ASSERT_TRUE(saveImapProfiles(defaultImapProfilesPath(),
                                 {{"Office", "127.0.0.1", server().imapPort(), ImapSecurity::None, "exdesk"}})
                    .ok);
    // For this kind the user field names the profile, "Office"; the host, port and login "exdesk"
    // come from the saved profile. The server text that addMailbox builds from port 0 is therefore
    // cleared below.
    MailboxRecord& box = addMailbox("Work", "Office", "pw", 0);
    box.cKind = kind::Exchange;
    box.sServer = "";
    box.sMailboxId = "EXDESKTOP0000001";
    const std::string store = "exdesk@127.0.0.1";
    // Saved in the program's data directory under the same id as the mailbox, which is how the
    // check finds its folders.
    ASSERT_TRUE(saveFolderSelection(dir(dataDir), "EXDESKTOP0000001",
                                    {{store, store, store, 0, 0}, {"    INBOX", "INBOX", store, 1, 1}})
                    .ok);
    startProgram();
    checkAndWait();

    const QStringList texts = viewTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Work  ( 1 message )"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Subject:\tMinutes")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Subject:\tSeen")));
    EXPECT_TRUE(tray().tip().startsWith(QStringLiteral("You have 1 message"))) << tray().tip().toStdString();
    // Flags exactly as delivered: reading Minutes over IMAP has not marked it as seen.
    EXPECT_EQ(server().flags("exdesk", ""), (std::vector<std::string>{"", "S"}));
}

}  // namespace
}  // namespace prv::test
