#pragma once
// Asks whether to trust a server's certificate that did not verify: the
// server, the reason, the subject, the issuer, the validity and the SHA-256
// fingerprint. Accepting keeps that one fingerprint for that server; another
// certificate asks again.
#include <QDialog>

#include "core/ports/tls.h"

class QLabel;
class QPushButton;

namespace prv {

class CertificateDialog : public QDialog {
    Q_OBJECT
public:
    // `server` names the mailbox or the mail server, as the user knows it.
    CertificateDialog(const QString& server, const CertificateReport& report,
                      QWidget* parent = nullptr);

    QPushButton* acceptButton() const { return accept_; }
    QPushButton* rejectButton() const { return reject_; }
    QLabel* fingerprintLabel() const { return fingerprint_; }

private:
    QPushButton* accept_ = nullptr;
    QPushButton* reject_ = nullptr;
    QLabel* fingerprint_ = nullptr;
};

}  // namespace prv
