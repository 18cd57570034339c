// The Browse rule: which program part the chooser starts with, and what the
// field holds afterwards.
#include <QApplication>
#include <QAbstractProxyModel>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/mailboxes/file_browse.h"
#include "tests/support/temp_dir.h"

namespace prv {
namespace {

// A field that starts with a quote gives the text up to the next quote, or all the rest if none
// follows. Otherwise the part ends before the first blank, so "/usr/bin/mail -compose" gives
// "/usr/bin/mail". A field of a single character gives nothing. In "  x" the search starts at the
// second character and stops there at once, which leaves the first blank as the part.
TEST(CommandProgramPart, QuotedBlankSeparatedOrWhole) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"x", ""},
        {" ", ""},
        {"ab", "ab"},
        {"/usr/bin/mail", "/usr/bin/mail"},
        {"/usr/bin/mail -compose", "/usr/bin/mail"},
        {"\"/opt/mail client/run\" -new", "/opt/mail client/run"},
        {"\"/opt/mail client/run\"", "/opt/mail client/run"},
        {"\"/opt/unterminated path", "/opt/unterminated path"},
        {"\"\" arg", ""},
        {" /lead", " /lead"},  // the blank search starts at the second character
        {"  x", " "},
    };
    for (const auto& [field, part] : cases) EXPECT_EQ(commandProgramPart(field), part) << "'" << field << "'";
}

// The chosen path is compared with the field's program part. If they are equal, the field stays
// whole with its arguments; otherwise the path replaces everything, because the old arguments
// belong to another program. A new path with a blank in it is put in quotes, one that is already
// quoted gets no second pair, and a cancelled dialog changes nothing.
TEST(BrowsedFieldText, KeepsArgumentsOnlyWhenTheSameProgramIsChosen) {
    struct Case {
        const char* field;
        std::optional<std::string> chosen;
        const char* result;
    };
    const Case cases[] = {
        {"\"/opt/mail client/run\" -new", std::nullopt, "\"/opt/mail client/run\" -new"},
        {"\"/opt/mail client/run\" -new", "/opt/mail client/run", "\"/opt/mail client/run\" -new"},
        {"\"/opt/mail client/run\" -new", "/opt/other client/go", "\"/opt/other client/go\""},
        {"/usr/bin/mail -compose", "/usr/bin/mail", "/usr/bin/mail -compose"},
        {"/usr/bin/mail -compose", "/usr/bin/pine", "/usr/bin/pine"},
        {"", "/sounds/a b.wav", "\"/sounds/a b.wav\""},
        {" ", "/sounds/ding.wav", "/sounds/ding.wav"},
        {"x", "\"/already quoted\"", "\"/already quoted\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(browsedFieldText(c.field, c.chosen), c.result) << c.field << " / " << c.chosen.value_or("(cancel)");
    }
}

TEST(BrowseForFile, ChooserStartsAtTheProgramPartWithTheButtonsFilter) {
    // Starts with a value the rule cannot produce, so a chooser that is never called shows up as a
    // failure.
    std::string start = "unset";
    BrowseFilter filter{};
    const FileChooser chooser = [&](QWidget*, BrowseFilter f, const std::string& s) -> std::optional<std::string> {
        filter = f;
        start = s;
        return "/chosen file";
    };
    EXPECT_EQ(browseForFile(chooser, nullptr, BrowseFilter::Sounds, "\"/a b/c\" -x"), "\"/chosen file\"");
    // The chooser gets the bare path, without the quotes and without the argument -x.
    EXPECT_EQ(start, "/a b/c");
    EXPECT_EQ(filter, BrowseFilter::Sounds);
    EXPECT_EQ(browseForFile(chooser, nullptr, BrowseFilter::Movies, ""), "\"/chosen file\"");
    EXPECT_EQ(start, "");
}

// The real open-file dialog, answered as soon as it is up.
TEST(ChooseFileWithDialog, ButtonPicksTheInitialFilterAndTheDialogAnswers) {
    test::TempDir dir;
    const std::string wave = dir.file("ding.wav");
    // The file has to exist, since the dialog is expected to come up with it selected.
    std::ofstream(wave) << "RIFF";
    struct Case {
        BrowseFilter filter;
        const char* shownFilter;
        bool accept;
    };
    const Case cases[] = {
        {BrowseFilter::Movies, "Movies (*.avi)", false},
        {BrowseFilter::Sounds, "Sounds (*.wav)", true},
        {BrowseFilter::Programs, "Programs (*)", false},
    };
    for (const Case& c : cases) {
        QString shown;
        QStringList preselected;
        // chooseFileWithDialog blocks until the dialog closes, so the answer is queued before the
        // call. The timer then fires inside the dialog's own event loop, when the dialog is the
        // active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = dialog->selectedNameFilter();
            preselected = dialog->selectedFiles();
            if (c.accept) {
                // Called by name because accept() is protected in QFileDialog; reject() is public
                // and can be called directly.
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
        const auto chosen = chooseFileWithDialog(nullptr, c.filter, wave);
        EXPECT_EQ(shown.toStdString(), c.shownFilter);
        // Asserted first, because front() on an empty list is undefined.
        ASSERT_EQ(preselected.size(), 1);
        EXPECT_EQ(preselected.front().toStdString(), wave);
        if (c.accept) {
            EXPECT_EQ(chosen, wave);
        } else {
            EXPECT_EQ(chosen, std::nullopt);
        }
    }
}

// The names the dialog shows in dir under the filter chosen.
QStringList shownNames(QFileDialog& dialog, const QString& dir) {
    auto* files = dialog.findChild<QFileSystemModel*>();
    // The file system model holds what is in the directory, and the proxy in front of it decides
    // what the user sees. The names therefore have to be read through the proxy.
    QAbstractProxyModel* shown = dialog.proxyModel();
    if (!files || !shown) return {};
    const QModelIndex root = files->index(dir);
    QDeadlineTimer deadline(30000);
    // The model loads directories in the background, so the loop keeps the event loop running
    // until the three entries made by the test are there. Counting in the source model matters: a
    // name missing from the result is then filtered out and not just late. The deadline of 30
    // seconds ends the wait if they never come.
    while (files->canFetchMore(root) || files->rowCount(root) < 3) {
        if (deadline.hasExpired()) break;
        files->fetchMore(root);
        QTest::qWait(10);
    }
    QStringList names;
    const QModelIndex proxyRoot = shown->mapFromSource(root);
    for (int row = 0; row < shown->rowCount(proxyRoot); ++row) {
        names << shown->index(row, 0, proxyRoot).data().toString();
    }
    // Sorted so that the comparison does not depend on the order in which the model lists its
    // rows.
    names.sort();
    return names;
}

TEST(ChooseFileWithDialog, ProgramsAreTheExecutableFilesAndAllFilesShowsTheRest) {
    test::TempDir dir;
    std::ofstream(dir.file("mailer")) << "#!/bin/sh\n";
    // Grants the owner the execute bit, which is what sets mailer apart from notes.txt.
    std::filesystem::permissions(dir.file("mailer"), std::filesystem::perms::owner_all);
    std::ofstream(dir.file("notes.txt")) << "notes";
    std::filesystem::create_directory(dir.file("bin"));
    QStringList programs, all;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QString path = QString::fromStdString(dir.path().string());
        programs = shownNames(*dialog, path);
        const QString everything = QStringLiteral("All files (*)");
        dialog->selectNameFilter(everything);
        // Selecting a filter in code does not emit this signal, unlike a choice made by the user,
        // so the test emits it to let the dialog's listeners react.
        emit dialog->filterSelected(everything);
        all = shownNames(*dialog, path);
        dialog->reject();
    });
    chooseFileWithDialog(nullptr, BrowseFilter::Programs, dir.file("mailer"));
    // The folder "bin" stays in view under the program filter, so that the user can still walk
    // into it.
    EXPECT_EQ(programs, (QStringList{"bin", "mailer"}));
    EXPECT_EQ(all, (QStringList{"bin", "mailer", "notes.txt"}));
}

}  // namespace
}  // namespace prv
