#pragma once
// The page "Addresses / Paths": the user's address, the SMTP server with its
// security and log-in, and the default program, wave file and movie with
// their Test and Browse buttons.
#include <string>

#include "core/settings/records.h"
#include "core/settings/settings_model.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace prv {

struct AddressesPage {
    QWidget* page = nullptr;
    QLineEdit* edsEmail = nullptr;
    QLineEdit* edsSMTP = nullptr;
    QComboBox* cmbSMTPSecurity = nullptr;
    QComboBox* cmbSMTPLogin = nullptr;  // none, its own, or a mailbox's (by identifier)
    QLineEdit* edsSMTPUser = nullptr;
    QLineEdit* edsSMTPPass = nullptr;
    QLineEdit* edsEmailProg = nullptr;
    QPushButton* cmdTestEmailM = nullptr;
    QPushButton* cmdBrowseEmailM = nullptr;
    QLineEdit* edsWavefile = nullptr;
    QPushButton* cmdTestWaveM = nullptr;
    QPushButton* cmdBrowseWaveM = nullptr;
    QLineEdit* edsAVIfile = nullptr;
    QPushButton* cmdTestAVIM = nullptr;
    QPushButton* cmdBrowseAVIM = nullptr;
};

AddressesPage buildAddressesPage(QWidget* parent);
void loadAddressesPage(const AddressesPage& p, const SettingsRecord& s);
// The SMTP field as shown; an empty one is filled before this (Apply).
void storeAddressesPage(const AddressesPage& p, SettingsRecord& s);

// The mail submission's security and log-in; the log-in list names the
// mailboxes as they are when it loads.
void loadSubmissionControls(const AddressesPage& p, const SettingsModel& model);
void storeSubmissionControls(const AddressesPage& p, SubmissionSecurity& submission);

// The main address must hold a "." and an "@".
bool isMainAddressAccepted(const std::string& address);

}  // namespace prv
