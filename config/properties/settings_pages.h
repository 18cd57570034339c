#pragma once
// The ten pages of the properties dialog, in the order of their tabs, with
// the help context of each.
#include "config/properties/addresses_page.h"
#include "config/properties/checking_page.h"
#include "config/properties/dialup_page.h"
#include "config/properties/display_page.h"
#include "config/properties/important_page.h"
#include "config/properties/misc_page.h"
#include "config/properties/notifications_page.h"
#include "config/properties/pager_page.h"
#include "config/properties/reject_page.h"

class QTabWidget;

namespace prv {

class MailboxEditor;

struct SettingsPages {
    QTabWidget* tabs = nullptr;
    MailboxEditor* mailboxes = nullptr;
    NotificationsPage notifications;
    CheckingPage checking;
    AddressesPage addresses;
    MiscPage misc;
    DisplayPage display;
    RejectPage reject;
    ImportantPage important;
    DialUpPage dialUp;
    PagerPage pager;
};

// The help context of the dialog itself, and of the tab at that index.
inline constexpr int kPropertiesHelpContext = 2;
int pageHelpContext(int tabIndex);

}  // namespace prv
