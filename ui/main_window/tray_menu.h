#pragma once
// The tray menu PopupMenu1: its items in their order, with the English
// captions (the window's language translates them with the window).
#include <QMenu>

namespace prv {

struct TrayMenu {
    QMenu* menu = nullptr;
    QAction* Parvolantboxes = nullptr;
    QAction* ShowHeaders = nullptr;
    QAction* Startemailprog = nullptr;
    QAction* Sendmailtoauthor = nullptr;
    QAction* AboutParvolant1 = nullptr;
    QAction* Help1 = nullptr;
    QAction* Sy1 = nullptr;                // pager paused (check item)
    QAction* SuspendParvolant1 = nullptr;  // check item
    QAction* CloseParvolant = nullptr;     // the default item
    QAction* Properties = nullptr;
};

// The menu is a child of the owner, so it goes with it.
TrayMenu buildTrayMenu(QWidget& owner);

}  // namespace prv
