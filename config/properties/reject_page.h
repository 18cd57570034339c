#pragma once
// The page "Reject Mail": rejection on and off, the choice of reject list
// (from, to, subject) over one list editor, and the reply to rejected mail.
#include "core/settings/records.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

namespace prv {

struct RejectPage {
    QWidget* page = nullptr;
    QCheckBox* chkRejection = nullptr;
    QCheckBox* chkAutoResp = nullptr;
    QCheckBox* chkRejectBlank = nullptr;
    QListWidget* lstRejField = nullptr;
    QPlainTextEdit* lstRejected = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* lstRejText = nullptr;
};

RejectPage buildRejectPage(QWidget* parent);
// The flags; the lists and the reply text are the dialog's.
void loadRejectPage(const RejectPage& p, const SettingsRecord& s);
void storeRejectPage(const RejectPage& p, SettingsRecord& s);

}  // namespace prv
