// The message window in the chosen language.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "widgets/language/window_language.h"
#include "platform/language/language_library.h"
#include "tests/ui/notify/notify_fixture.h"

namespace prv::test {
namespace {

TEST(MessageWindow, ButtonsInTheChosenLanguageWhileTheTextStaysAsGiven) {
    LanguageLibrary library(PRV_TEST_PROGRAM_DIR);
    ASSERT_TRUE(library.setLanguage("swedish.so"));
    WindowLanguage language(library, PRV_TEST_PROGRAM_DIR);
    NotifyFixture f(&language);
    f.model.settings.sEmailProg = "mailer";
    // A text that happens to equal a caption is data, not a caption.
    f.notifier->showMessage("&Close");
    ASSERT_EQ(messageWindows().size(), 1u);
    TfrmNotif* w = messageWindows()[0];
    auto* email = w->findChild<QPushButton*>(QStringLiteral("cmdEmailProg"));
    auto* close = w->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    ASSERT_NE(email, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(email->text(),
              QString::fromUtf8("&Starta e-postprogrammet f\xC3\xB6r att l\xC3\xA4sa den nya posten"));
    EXPECT_EQ(close->text(), QString::fromUtf8("&St\xC3\xA4ng"));
    EXPECT_EQ(messageLabel(w)->text(), QStringLiteral("&Close"));
    // The window grew to its translated buttons and is still centred.
    EXPECT_GE(w->width(), email->sizeHint().width() + close->sizeHint().width());
    const QPoint off = w->frameGeometry().center() - w->screen()->availableGeometry().center();
    EXPECT_LE(std::abs(off.x()), 4);
    EXPECT_LE(std::abs(off.y()), 4);

    QTest::mouseClick(email, Qt::LeftButton);
    settle();
    EXPECT_EQ(f.host.acknowledged, 1);
    EXPECT_EQ(f.started, std::vector<std::string>{"mailer"});
}

}  // namespace
}  // namespace prv::test
