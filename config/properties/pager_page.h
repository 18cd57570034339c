#pragma once
// The page "Pager": paging through a dial-up entry with a phone number and
// code.
#include "core/settings/records.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace prv {

struct PagerPage {
    QWidget* page = nullptr;
    QCheckBox* chkPager = nullptr;
    QCheckBox* chkOnlyImp = nullptr;
    QListWidget* lstPager = nullptr;
    QLineEdit* edsCode = nullptr;
};

PagerPage buildPagerPage(QWidget* parent);
// Everything but the entry list and bUsePager, which follow the entries.
void loadPagerPage(const PagerPage& p, const SettingsRecord& s);
void storePagerPage(const PagerPage& p, SettingsRecord& s);

}  // namespace prv
