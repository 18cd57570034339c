#include "config/properties/pager_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "config/properties/page_controls.h"

namespace prv {

PagerPage buildPagerPage(QWidget* parent) {
    PagerPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabPager"));
    QWidget* w = p.page;

    p.chkPager = newCheck(w, "chkPager", "Use pager function");
    p.chkOnlyImp = newCheck(w, "chkOnlyImp", "Page only when you have important e-mails");
    p.lstPager = newList(w, "lstPager");
    p.lstPager->setSelectionMode(QAbstractItemView::SingleSelection);
    p.edsCode = newPathField(w, "edsCode");

    auto* layout = new QVBoxLayout(w);
    layout->addWidget(p.chkPager);
    layout->addWidget(p.chkOnlyImp);
    layout->addWidget(newLabel(w, "lblPager", "Use this dialup entry"));
    layout->addWidget(p.lstPager, 1);
    layout->addWidget(newLabel(w, "lblCode", "Phone number and code to send"));
    layout->addWidget(p.edsCode);
    return p;
}

void loadPagerPage(const PagerPage& p, const SettingsRecord& s) {
    showFlag(p.chkOnlyImp, s.bPageOnlyImp);
    showText(p.edsCode, s.sPagerCode);
}

void storePagerPage(const PagerPage& p, SettingsRecord& s) {
    s.bPageOnlyImp = flagOf(p.chkOnlyImp);
    storeText(p.edsCode, s.sPagerCode);
}

}  // namespace prv
