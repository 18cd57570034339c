#include "config/properties/display_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "config/properties/page_controls.h"

namespace prv {

DisplayPage buildDisplayPage(QWidget* parent) {
    DisplayPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabDisplay"));
    QWidget* w = p.page;

    p.chkGetHeaders = newCheck(w, "chkGetHeaders", "Retrieve headers");

    p.grpShowFields = newGroup(w, "grpShowFields", " Display ... in View Headers window ");
    QGroupBox* g = p.grpShowFields;
    p.chkShowTo = newCheck(g, "chkShowTo", "receipient");
    p.chkShowFrom = newCheck(g, "chkShowFrom", "sender");
    p.chkShowDate = newCheck(g, "chkShowDate", "date");
    p.chkShowSubject = newCheck(g, "chkShowSubject", "subject");
    p.chkShowSize = newCheck(g, "chkShowSize", "size in bytes");
    p.chkUserDrawn = newCheck(g, "chkUserDrawn", "colors");
    p.chkShowDel = newCheck(g, "chkShowDel", "deleted messages");
    auto* fields = new QGridLayout(g);
    fields->addWidget(p.chkShowTo, 0, 0);
    fields->addWidget(p.chkShowFrom, 1, 0);
    fields->addWidget(p.chkShowDate, 2, 0);
    fields->addWidget(p.chkShowSubject, 3, 0);
    fields->addWidget(p.chkShowSize, 0, 1);
    fields->addWidget(p.chkUserDrawn, 1, 1);
    fields->addWidget(p.chkShowDel, 2, 1);

    QGroupBox* other = newGroup(w, "grpOtherOptions", " Other options ");
    p.chkStartMin = newCheck(other, "chkStartMin", "Always start minimized");
    p.chkStartAtLogIn = newCheck(other, "chkStartAtLogIn", "Start at log-in");
    p.chkCloseWindow = newCheck(other, "chkCloseWindow", "Close window when e-mail program starts");
    p.chkSizable = newCheck(other, "chkSizable", "Make main window sizable");
    p.chkResetIcon = newCheck(other, "chkResetIcon", "Reset tasktray icon when users acknowledges");
    p.chkShowInfo = newCheck(other, "chkShowInfo", "Display extended information");
    p.chkUseTabs = newCheck(other, "chkUseTabs", "Use tab pages to display each mailbox ");
    p.chkUseTabs->setVisible(false);
    auto* otherLayout = new QVBoxLayout(other);
    for (QCheckBox* box : {p.chkStartMin, p.chkStartAtLogIn, p.chkCloseWindow, p.chkSizable, p.chkResetIcon, p.chkShowInfo}) {
        otherLayout->addWidget(box);
    }

    auto* layout = new QVBoxLayout(w);
    layout->addWidget(p.chkGetHeaders);
    layout->addWidget(g);
    layout->addWidget(other);
    layout->addStretch(1);
    return p;
}

void loadDisplayPage(const DisplayPage& p, const SettingsRecord& s) {
    showFlag(p.chkGetHeaders, s.bGetHeaders);
    showFlag(p.chkShowTo, s.bShowTo);
    showFlag(p.chkShowFrom, s.bShowFrom);
    showFlag(p.chkShowDate, s.bShowDate);
    showFlag(p.chkShowSubject, s.bShowSubject);
    showFlag(p.chkShowSize, s.bShowSize);
    showFlag(p.chkShowDel, s.bShowDeleted);
    showFlag(p.chkStartMin, s.bStartMin);
    showFlag(p.chkCloseWindow, s.bCloseWindow);
    showFlag(p.chkSizable, s.bWinSizable);
    showFlag(p.chkResetIcon, s.bResetIcon);
    showFlag(p.chkShowInfo, s.bShowInfo);
    showFlag(p.chkUseTabs, s.bUseTabs);
}

void storeDisplayPage(const DisplayPage& p, SettingsRecord& s) {
    s.bGetHeaders = flagOf(p.chkGetHeaders);
    s.bShowTo = flagOf(p.chkShowTo);
    s.bShowFrom = flagOf(p.chkShowFrom);
    s.bShowDate = flagOf(p.chkShowDate);
    s.bShowSubject = flagOf(p.chkShowSubject);
    s.bShowSize = flagOf(p.chkShowSize);
    s.bShowDeleted = flagOf(p.chkShowDel);
    s.bStartMin = flagOf(p.chkStartMin);
    s.bCloseWindow = flagOf(p.chkCloseWindow);
    s.bResetIcon = flagOf(p.chkResetIcon);
    s.bShowInfo = flagOf(p.chkShowInfo);
    s.bUseTabs = flagOf(p.chkUseTabs);
}

}  // namespace prv
