// The question about a certificate that did not verify, through its real
// widgets: what it shows, and that only the accept button accepts.
#include "ui/dialogs/certificate_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace prv {
namespace {

// Builds a report with fixed values, opens the certificate dialog on it and checks the labels, the
// default button and the result after a click or a key. The report is plain data filled in by
// hand, so no certificate or connection is needed.
CertificateReport expiredReport() {
    CertificateReport r;
    r.host = "pop.example.com";
    r.reason = "The certificate has expired";
    r.fingerprint = "AB:CD:EF";
    r.subject = "pop.example.com";
    r.issuer = "Example Authority";
    r.validFrom = "2020-01-01 00:00 UTC";
    r.validUntil = "2020-12-31 00:00 UTC";
    return r;
}

QStringList labelTexts(const QDialog& dialog) {
    QStringList texts;
    // findChildren also searches nested widgets, so labels inside group boxes or layouts are found
    // too.
    for (const QLabel* l : dialog.findChildren<QLabel*>()) texts << l->text();
    return texts;
}

TEST(CertificateDialog, ShowsWhatTheUserJudgesByAndCancelIsTheDefault) {
    CertificateDialog dialog(QStringLiteral("Home"), expiredReport());
    dialog.show();
    const QStringList texts = labelTexts(dialog);
    for (const char* shown : {"The certificate has expired", "pop.example.com", "Example Authority",
                              "2020-01-01 00:00 UTC", "2020-12-31 00:00 UTC"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
    }
    EXPECT_EQ(dialog.fingerprintLabel()->text(), QStringLiteral("AB:CD:EF"));
    // Searched in the joined texts, since the name may stand inside a longer sentence, whereas the
    // values above must each fill a label of their own.
    EXPECT_TRUE(texts.join(' ').contains(QStringLiteral("Home")));
    EXPECT_TRUE(dialog.rejectButton()->isDefault()) << "Enter does not accept a certificate";
}

TEST(CertificateDialog, OnlyTheAcceptButtonAccepts) {
    for (bool accept : {true, false}) {
        CertificateDialog dialog(QStringLiteral("Home"), expiredReport());
        dialog.show();
        // A new dialog for each button, so that the result of one click cannot carry over to the
        // next.
        QTest::mouseClick(accept ? dialog.acceptButton() : dialog.rejectButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), accept ? QDialog::Accepted : QDialog::Rejected);
    }
    CertificateDialog dialog(QStringLiteral("Home"), expiredReport());
    dialog.show();
    // The key goes to the dialog itself, which passes Return on to its default button, here the
    // reject button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace prv
