// Closing the dialog, however it happens, leaves an Exchange mailbox's
// folder selection as the user last saw it.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "core/exchange/folder_selection.h"
#include "tests/config/properties/properties_host.h"

namespace prv::test {
namespace {

// Used both for the mailbox record and for the saved selection; the two must match or the dialog
// would not find the folders.
constexpr const char* kId = "0123456789ABCDEF";

TEST(PropertiesClosing, FolderSelectionSurvivesEveryWayOfClosing) {
    const std::vector<FolderInfo> saved = {{"Mailbox", "S1", "S1", 0, 0},
                                           {" Inbox", "F1", "S1", 1, 1},
                                           {"    Projects", "F2", "S1", 1, 1}};
    // Each round has its own host and so its own data directory, so a file left by one way of
    // closing cannot hide a loss in the next.
    for (const char* closing : {"frame", "ok", "destroyed"}) {
        SCOPED_TRACE(closing);
        RecordingHost host;
        MailboxRecord exchange{};
        exchange.sName.assign("Office");
        exchange.sMailboxId.assign(kId);
        exchange.cKind = 'M';
        exchange.sUser.assign("profile");
        host.model().mailboxes.push_back(exchange);
        host.model().settings.sEmailAddress.assign("me@example.com");
        // Saved before the dialog opens, because the folder list is filled from this file when the
        // mailbox is selected.
        ASSERT_TRUE(saveFolderSelection(host.dataDir(), kId, saved).ok);

        OpenDialog d(host);
        d.dialog->showDialog();
        // A widget gets the keyboard focus only in an active window, so the wait has to come
        // before setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.dialog.get()));
        d.find<QTabWidget>("PageControl1")->setCurrentIndex(0);
        d.find<QListWidget>("lstUser")->setCurrentRow(0);
        auto* folders = d.find<QListWidget>("MAPIFolders");
        ASSERT_EQ(folders->count(), 3);
        folders->setFocus();
        // The list must really hold the focus when the dialog goes, so that losing it during
        // closing is part of what is tested.
        ASSERT_TRUE(QTest::qWaitFor([&] { return folders->hasFocus(); }));

        // Closes the window, presses OK, or destroys the dialog with no close before it. After the
        // last one d.dialog is null, so no control may be looked up from here on.
        if (std::string(closing) == "frame")
            d.dialog->close();
        else if (std::string(closing) == "ok")
            d.find<QPushButton>("cmdOk")->click();
        else
            d.dialog.reset();
        // Lets work posted during closing run before the file is read, so that a late write would
        // be noticed too.
        QCoreApplication::processEvents();
        EXPECT_EQ(readFolderSelection(host.dataDir(), kId), saved);
    }
}

}  // namespace
}  // namespace prv::test
