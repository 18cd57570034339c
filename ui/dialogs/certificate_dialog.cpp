/*
 * Builds the dialog that shows a certificate report and lets the user accept or refuse it. The
 * constructor does all the work: an introduction, a form with one row per value, and two buttons
 * wired to accept() and reject(). The dialog stores no decision itself; the caller learns it from
 * the dialog result.
 */
#include "ui/dialogs/certificate_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/common/display_text.h"

namespace prv {
namespace {

// The text can be selected with the mouse, so that a fingerprint can be copied and compared, and
// long names wrap instead of widening the dialog.
QLabel* valueLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(displayText(text), parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

}  // namespace

CertificateDialog::CertificateDialog(const QString& server, const CertificateReport& report,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CertificateDialog"));
    setWindowTitle(QStringLiteral("Server certificate"));
    auto* layout = new QVBoxLayout(this);
    // Both values go into one arg() call, which replaces them in a single pass: a "%2" inside the
    // server name stays as it is.
    auto* intro = new QLabel(
        QStringLiteral("The certificate of %1 (%2) could not be verified. Accept it only if you "
                       "know that this is your server's certificate, for example by comparing "
                       "the fingerprint with the one your provider publishes.")
            .arg(server, displayText(report.host)),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Reason:"), valueLabel(report.reason, this));
    form->addRow(QStringLiteral("Subject:"), valueLabel(report.subject, this));
    form->addRow(QStringLiteral("Issuer:"), valueLabel(report.issuer, this));
    form->addRow(QStringLiteral("Valid from:"), valueLabel(report.validFrom, this));
    form->addRow(QStringLiteral("Valid until:"), valueLabel(report.validUntil, this));
    fingerprint_ = valueLabel(report.fingerprint, this);
    fingerprint_->setObjectName(QStringLiteral("fingerprint"));
    form->addRow(QStringLiteral("SHA-256 fingerprint:"), fingerprint_);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    accept_ = buttons->addButton(QStringLiteral("&Accept this certificate"),
                                 QDialogButtonBox::AcceptRole);
    reject_ = buttons->addButton(QDialogButtonBox::Cancel);
    // Cancel is the default button, so that Enter pressed without reading does not accept the
    // certificate.
    reject_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace prv
