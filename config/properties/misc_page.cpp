/*
 * Builds the page of assorted options and copies its values from and to a SettingsRecord.
 * buildMiscPage creates the widgets under the page, which owns them, with starting values that
 * loadMiscPage then replaces. storeMiscPage reads the same fields back, using 0 and 1 for ticks
 * and for the double-click choice. comboLanguages is built empty and is left out of both copies.
 */
#include "config/properties/misc_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/properties/page_controls.h"

namespace prv {

MiscPage buildMiscPage(QWidget* parent) {
    MiscPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabMisc"));
    QWidget* w = p.page;

    p.edsPassword = newEdit(w, "edsPassword");
    // Changes only what is drawn; the field's text() stays the typed password.
    p.edsPassword->setEchoMode(QLineEdit::Password);
    p.edsPassword->setMaxLength(255);
    // Has no parent yet; layout->addLayout below hands it to the page's layout, as with middle
    // further down.
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(newLabel(w, "lblPassword", "Password for the settings dialog"));
    passwordRow->addWidget(p.edsPassword, 1);

    p.chkFastPref = newCheck(w, "chkFastPref", "Parvolant updates the settings in Netscape Mail 3 and/or Internet Mail 3");
    p.chkDelete = newCheck(w, "chkDelete", "Disable the function to delete messages");
    p.chkAutoConf = newCheck(w, "chkAutoConf", "Automatically confirm delete questions");

    QGroupBox* doubleClick = newGroup(w, "grpDoubleClick", "Doubleclicking on the tasktray icon...");
    // Sharing the group box as parent makes the two radio buttons exclusive, so choosing one
    // clears the other.
    p.rbDoubleClickProgram = newRadio(doubleClick, "rbDoubleClickProgram", "...starts your default e-mail program");
    // Gives the pair a choice before any settings are loaded.
    p.rbDoubleClickProgram->setChecked(true);
    p.rbDoubleClickCheck = newRadio(doubleClick, "rbDoubleClickCheck", "...checks mailboxes");
    auto* doubleClickLayout = new QVBoxLayout(doubleClick);
    doubleClickLayout->addWidget(p.rbDoubleClickProgram);
    doubleClickLayout->addWidget(p.rbDoubleClickCheck);

    QGroupBox* news = newGroup(w, "grpNews", "Parvolant Web News");
    p.chkNews = newCheck(news, "chkNews", "Yes! Of course I want to receive news about Parvolant!");
    (new QVBoxLayout(news))->addWidget(p.chkNews);

    QGroupBox* lines = newGroup(w, "grpLines", "Show part of message");
    p.ediLines = newNumber(lines, "ediLines", "0");
    (new QVBoxLayout(lines))
        ->addLayout(numberRow(newLabel(lines, "lblLines", "Show the first "), p.ediLines,
                              newLabel(lines, "lblLinesAfter", "lines")));

    p.edsTimeOut = newNumber(w, "edsTimeOut", "30");

    QGroupBox* international = newGroup(w, "grpInternational", "International settings");
    p.comboLanguages = new QComboBox(international);
    p.comboLanguages->setObjectName(QStringLiteral("comboLanguages"));
    // Lets the width follow the entries, which are not there yet.
    p.comboLanguages->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* languageRow = new QHBoxLayout(international);
    languageRow->addWidget(newLabel(international, "lblLanguage", "Language"));
    languageRow->addWidget(p.comboLanguages);
    languageRow->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(news, 1);
    middle->addWidget(lines, 1);

    auto* layout = new QVBoxLayout(w);
    layout->addLayout(passwordRow);
    layout->addWidget(p.chkFastPref);
    layout->addWidget(p.chkDelete);
    layout->addWidget(p.chkAutoConf);
    layout->addWidget(doubleClick);
    layout->addLayout(middle);
    layout->addLayout(numberRow(newLabel(w, "lblTimeOut", "Time before a timeout occurs"), p.edsTimeOut,
                                newLabel(w, "lblTimeOutSeconds", "seconds")));
    layout->addWidget(international);
    // Takes the spare height, keeping the rows together at the top.
    layout->addStretch(1);
    return p;
}

// A double-click action other than 1 selects the e-mail program, so a record holding 2 shows that
// choice and is stored back as 0.
void loadMiscPage(const MiscPage& p, const SettingsRecord& s) {
    // A single blank is how the settings say "no password".
    showBytes(p.edsPassword, s.sPassword == " " ? std::string_view() : s.sPassword.view());
    showFlag(p.chkFastPref, s.bFastPref);
    showFlag(p.chkDelete, s.bDisableDelete);
    showFlag(p.chkAutoConf, s.bAutoConfirm);
    (s.iDoubleClickAction == 1 ? p.rbDoubleClickCheck : p.rbDoubleClickProgram)->setChecked(true);
    showFlag(p.chkNews, s.bNews);
    showNumber(p.ediLines, s.iShowLines);
    showNumber(p.edsTimeOut, s.iTimeOut);
}

void storeMiscPage(const MiscPage& p, SettingsRecord& s) {
    storeText(p.edsPassword, s.sPassword);
    s.bFastPref = flagOf(p.chkFastPref);
    s.bDisableDelete = flagOf(p.chkDelete);
    s.bAutoConfirm = flagOf(p.chkAutoConf);
    // One button is enough to ask, since the pair is exclusive.
    s.iDoubleClickAction = p.rbDoubleClickCheck->isChecked() ? 1 : 0;
    s.bNews = flagOf(p.chkNews);
    // numberOf takes the leading digits: "12 lines" gives 12, and an empty field gives 0.
    s.iShowLines = numberOf(p.ediLines);
    s.iTimeOut = numberOf(p.edsTimeOut);
}

}  // namespace prv
