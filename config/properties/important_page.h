#pragma once
// The page "Important Mail": important mail on and off, the choice of list
// (from, to, subject) over one list editor, and the sound and movie of
// important mail.
#include "core/settings/records.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace prv {

struct ImportantPage {
    QWidget* page = nullptr;
    QCheckBox* chkImpMail = nullptr;
    QListWidget* lstImpField = nullptr;
    QPlainTextEdit* lstImportant = nullptr;
    QLineEdit* edsImpWave = nullptr;
    QPushButton* edsImpWaveTest = nullptr;
    QPushButton* edsImpWaveBrowse = nullptr;
    QLineEdit* edsImpAVI = nullptr;
    QPushButton* edsImpAVITest = nullptr;
    QPushButton* edsImpAVIBrowse = nullptr;
};

ImportantPage buildImportantPage(QWidget* parent);
// The flag and the files; the lists are the dialog's.
void loadImportantPage(const ImportantPage& p, const SettingsRecord& s);
void storeImportantPage(const ImportantPage& p, SettingsRecord& s);

}  // namespace prv
