#pragma once
// The message window: the status of the check in a small window that stays
// above the others until the user reacts.
#include <QWidget>

class QLabel;
class QPushButton;

namespace prv {

class TfrmNotif : public QWidget {
    Q_OBJECT
public:
    explicit TfrmNotif(QWidget* parent = nullptr);

    // Sets the text (shown as plain text) and puts the window above all others
    // where it is.
    void showText(const QString& text);
    // Sized to its texts and centred on the screen.
    void centreOnScreen();

signals:
    void acknowledged();            // Acknowledge
    void emailProgramRequested();  // start sEmailProg

private:
    void cmdCloseClick();
    void cmdEmailProgClick();

    QLabel* Label1 = nullptr;
    QPushButton* cmdEmailProg = nullptr;
    QPushButton* cmdClose = nullptr;
};

}  // namespace prv
