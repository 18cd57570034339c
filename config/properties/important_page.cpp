/*
 * Builds the page for important mail and moves its tick and two file paths between widgets and a
 * SettingsRecord. buildImportantPage returns plain pointers to widgets that their Qt parents own,
 * so the load and store functions can be used only while the page exists. Neither of them touches
 * the list editor or its field choice.
 */
#include "config/properties/important_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/properties/field_choice.h"
#include "config/properties/page_controls.h"

namespace prv {

ImportantPage buildImportantPage(QWidget* parent) {
    ImportantPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabImportant"));
    QWidget* w = p.page;

    p.chkImpMail = newCheck(w, "chkImpMail", "Enable important e-mails");
    // Comes without entries; fillFieldChoices supplies them, translated.
    p.lstImpField = newFieldChoice(w, "lstImpField");
    p.lstImportant = newMemo(w, "lstImportant");
    p.edsImpWave = newPathField(w, "edsImpWave");
    p.edsImpWaveTest = newButton(w, "edsImpWaveTest", "&Test");
    p.edsImpWaveBrowse = newButton(w, "edsImpWaveBrowse", "&Browse...");
    p.edsImpAVI = newPathField(w, "edsImpAVI");
    p.edsImpAVITest = newButton(w, "edsImpAVITest", "&Test");
    p.edsImpAVIBrowse = newButton(w, "edsImpAVIBrowse", "&Browse...");

    auto* layout = new QVBoxLayout(w);
    layout->addWidget(p.chkImpMail);
    layout->addWidget(newLabel(w, "lblImpField", "Important Mail"));
    layout->addWidget(p.lstImpField);
    // The editor is the one item with a stretch factor, so spare height goes to it.
    layout->addWidget(p.lstImportant, 1);
    layout->addWidget(newLabel(w, "lblImpWave", "Important Wave file to play"));
    layout->addLayout(fileRow(p.edsImpWave, p.edsImpWaveTest, p.edsImpWaveBrowse));
    layout->addWidget(newLabel(w, "lblImpAVI", "Important AVI file to play"));
    layout->addLayout(fileRow(p.edsImpAVI, p.edsImpAVITest, p.edsImpAVIBrowse));
    return p;
}

void loadImportantPage(const ImportantPage& p, const SettingsRecord& s) {
    showFlag(p.chkImpMail, s.bImportant);
    showText(p.edsImpWave, s.sImpWave);
    showText(p.edsImpAVI, s.sImpAVI);
}

// Keep in step with loadImportantPage: a member handled in just one of them would be shown and not
// saved, or the reverse.
void storeImportantPage(const ImportantPage& p, SettingsRecord& s) {
    s.bImportant = flagOf(p.chkImpMail);
    storeText(p.edsImpWave, s.sImpWave);
    storeText(p.edsImpAVI, s.sImpAVI);
}

}  // namespace prv
