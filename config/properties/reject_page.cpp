#include "config/properties/reject_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/properties/field_choice.h"
#include "config/properties/page_controls.h"

namespace prv {

RejectPage buildRejectPage(QWidget* parent) {
    RejectPage p;
    p.page = new QWidget(parent);
    p.page->setObjectName(QStringLiteral("tabReject"));
    QWidget* w = p.page;

    p.chkRejection = newCheck(w, "chkRejection", "Enable mail rejection");
    p.chkAutoResp = newCheck(w, "chkAutoResp", "Auto-respond to rejected mail");
    p.chkRejectBlank = newCheck(w, "chkRejectBlank", "Reject all mail without a sender");
    p.lstRejField = newFieldChoice(w, "lstRejField");
    p.lstRejected = newMemo(w, "lstRejected");

    QGroupBox* reply = newGroup(w, "grpRejectionMail", "Rejection mail");
    p.txtSubject = newEdit(reply, "txtSubject");
    p.txtSubject->setMaxLength(255);
    p.lstRejText = newMemo(reply, "lstRejText");
    auto* replyLayout = new QGridLayout(reply);
    replyLayout->addWidget(newLabel(reply, "lblSubject", "Subject:"), 0, 0);
    replyLayout->addWidget(p.txtSubject, 0, 1);
    replyLayout->addWidget(p.lstRejText, 1, 0, 1, 2);
    replyLayout->setColumnStretch(1, 1);

    auto* lists = new QVBoxLayout;
    lists->addWidget(newLabel(w, "lblRejField", "Reject mail..."));
    lists->addWidget(p.lstRejField);
    lists->addWidget(p.lstRejected, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(lists, 1);
    columns->addWidget(reply, 1);

    auto* layout = new QVBoxLayout(w);
    layout->addWidget(p.chkRejection);
    layout->addWidget(p.chkAutoResp);
    layout->addWidget(p.chkRejectBlank);
    layout->addLayout(columns, 1);
    return p;
}

void loadRejectPage(const RejectPage& p, const SettingsRecord& s) {
    showFlag(p.chkRejection, s.bEmailRejection);
    showFlag(p.chkAutoResp, s.bAutoRespond);
    showFlag(p.chkRejectBlank, s.bRejectMailWithoutSender);
}

void storeRejectPage(const RejectPage& p, SettingsRecord& s) {
    s.bEmailRejection = flagOf(p.chkRejection);
    s.bAutoRespond = flagOf(p.chkAutoResp);
    s.bRejectMailWithoutSender = flagOf(p.chkRejectBlank);
}

}  // namespace prv
