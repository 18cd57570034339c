#include "ui/notify/tfrm_notif.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace prv {

TfrmNotif::TfrmNotif(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmNotif"));
    setWindowTitle(QStringLiteral("Parvolant 32"));
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);  // server texts are never markup
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setMinimumSize(40 * Label1->fontMetrics().averageCharWidth(),
                           2 * Label1->fontMetrics().lineSpacing());

    cmdEmailProg = new QPushButton(QStringLiteral("&Start E-mail program"), this);
    cmdEmailProg->setObjectName(QStringLiteral("cmdEmailProg"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &TfrmNotif::cmdCloseClick);
    connect(cmdEmailProg, &QPushButton::clicked, this, &TfrmNotif::cmdEmailProgClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEmailProg);
    buttons->addWidget(cmdClose);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    centreOnScreen();
}

void TfrmNotif::centreOnScreen() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TfrmNotif::showText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Label1->setText(shown);
    show();
    raise();
}

void TfrmNotif::cmdCloseClick() {
    emit acknowledged();
    close();
}

void TfrmNotif::cmdEmailProgClick() {
    emit acknowledged();
    emit emailProgramRequested();
    close();
}

}  // namespace prv
