/*
 * Builds the tray's popup menu item by item, in the order shown, and hands back plain pointers to
 * the menu and its actions. No signal is connected here, so choosing an item has no effect until
 * the caller connects it.
 */
#include "ui/main_window/tray_menu.h"

namespace prv {
namespace {

// The menu owns the new action, so the returned pointer dangles once the menu is deleted.
QAction* addItem(QMenu& menu, const char* name, const char* caption) {
    QAction* action = menu.addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void addSeparator(QMenu& menu, const char* name) {
    menu.addSeparator()->setObjectName(QString::fromLatin1(name));
}

}  // namespace

TrayMenu buildTrayMenu(QWidget& owner) {
    TrayMenu m;
    m.menu = new QMenu(&owner);
    m.menu->setObjectName(QStringLiteral("PopupMenu1"));
    QMenu& menu = *m.menu;
    m.Parvolantboxes = addItem(menu, "Parvolantboxes", "Check mailboxes");
    m.ShowHeaders = addItem(menu, "ShowHeaders", "Show headers");
    m.Startemailprog = addItem(menu, "Startemailprog", "Start default email program");
    addSeparator(menu, "N2");
    m.Sendmailtoauthor = addItem(menu, "Sendmailtoauthor", "Send mail to author");
    m.AboutParvolant1 = addItem(menu, "AboutParvolant1", "About Parvolant");
    addSeparator(menu, "N1");
    m.Help1 = addItem(menu, "Help1", "Help");
    m.Sy1 = addItem(menu, "Sy1", "Suspend pager use");
    m.Sy1->setCheckable(true);
    m.SuspendParvolant1 = addItem(menu, "SuspendParvolant1", "Suspend Parvolant");
    // As with Sy1, Qt flips the check mark before it emits triggered, so a handler reads the new
    // state from isChecked().
    m.SuspendParvolant1->setCheckable(true);
    m.CloseParvolant = addItem(menu, "CloseParvolant", "Close");
    m.Properties = addItem(menu, "Properties", "Properties");
    menu.setDefaultAction(m.CloseParvolant);  // drawn bold
    return m;
}

}  // namespace prv
