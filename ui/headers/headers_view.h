#pragma once
// The headers view lstHeaders: the lines of the last check over a list
// model (100,000 lines fill and scroll without a stall), drawn with the
// grey and red of disabled mailboxes and marked messages, the per-line menu
// PopupMenu2 and the double click.
#include <QListView>
#include <memory>

#include "ui/headers/header_commands.h"
#include "ui/headers/headers_host.h"

class QMenu;

namespace prv {

class HeadersView : public QListView {
    Q_OBJECT
public:
    HeadersView(HeadersHost& host, QWidget* parent = nullptr);
    ~HeadersView() override;

    // The host's line list changed: -1 a line was appended, n line n changed.
    void refreshLine(int line);
    void clearLines();
    // Repaint after marks or disabled flags changed.
    void repaintLines();
    // bUserDrawn: colours and tab stops; off, a plain list of the same texts.
    void setUserDrawn(bool userDrawn);

    QMenu& lineMenu();         // PopupMenu2
    int clickedLine() const;   // the line the menu commands act on; -1 none

    // Asks the delete questions; by default a message box with Yes and No.
    void setAsker(Asker asker);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace prv
