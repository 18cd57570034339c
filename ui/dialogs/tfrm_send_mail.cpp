#include "ui/dialogs/tfrm_send_mail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "widgets/language/window_language.h"
#include "widgets/common/display_text.h"
#include "ui/dialogs/dialog_placement.h"

namespace prv {
namespace {

constexpr char kLineBreak[] = "\r\n";

// The lines of the text box as a list of lines: a text ending in a line
// break has no empty line after it, and an empty box has no lines.
std::vector<std::string> memoLines(const QString& text) {
    std::vector<std::string> lines;
    if (text.isEmpty()) return lines;
    QStringList parts = text.split(QLatin1Char('\n'));
    if (parts.size() > 1 && parts.last().isEmpty()) parts.removeLast();
    for (const QString& part : parts) lines.push_back(storedText(part));
    return lines;
}

// The subject is one header line: line breaks pasted into the field would
// end it and start lines of their own, so each run of them becomes a space.
std::string subjectLine(const QString& text) {
    QString line = text;
    line.replace(QRegularExpression(QStringLiteral("[\\r\\n]+")), QStringLiteral(" "));
    return storedText(line);
}

}  // namespace

std::string authorMailText(const std::string& subject, const std::vector<std::string>& lines) {
    std::string text = "Subject: " + subject + kLineBreak + kLineBreak;
    for (const std::string& line : lines) text += kLineBreak + line;
    text += kLineBreak;
    return text;
}

TfrmSendMail::TfrmSendMail(ReplyQueue& queue, const ProgramOptions& options, WindowLanguage& language,
                           QWidget* parent)
    : QDialog(parent), language_(language), queue_(queue), supportAddress_(options.supportAddress) {
    question_ = [this](const QString& caption, const QString& text) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    setObjectName(QStringLiteral("frmSendMail"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Send Mail To Author"));

    auto* Label1 = new QLabel(QStringLiteral("Subject:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edsSubject_ = new QLineEdit(this);
    edsSubject_->setObjectName(QStringLiteral("edsSubject"));
    Label1->setBuddy(edsSubject_);
    Memo1_ = new QPlainTextEdit(this);
    Memo1_->setObjectName(QStringLiteral("Memo1"));
    Memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* cmdOk = new QPushButton(QStringLiteral("&Send"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    // Enter in the subject goes on to the text; only the button sends.
    cmdOk->setAutoDefault(false);
    connect(edsSubject_, &QLineEdit::returnPressed, Memo1_, [this] { Memo1_->setFocus(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    auto* subjectRow = new QHBoxLayout;
    subjectRow->addWidget(Label1);
    subjectRow->addWidget(edsSubject_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(subjectRow);
    layout->addWidget(Memo1_, 1);
    layout->addLayout(buttons);
    resize(420, 300);

    language.adopt(*this);
    centreOnScreen(*this);
}

void TfrmSendMail::cmdOkClick() {
    if (Memo1_->toPlainText().trimmed().isEmpty()) {
        Translator& tr = language_.translator();
        if (!question_(windowTitle(), displayText(tr.translate("The message has no text. Send it anyway?")))) {
            Memo1_->setFocus();
            return;
        }
    }
    const std::string text = authorMailText(subjectLine(edsSubject_->text()), memoLines(Memo1_->toPlainText()));
    // The queue refuses what it could not send (an address that would break
    // its command line, a NUL in the text). The window then stays open, so
    // that the text is not lost without a word.
    if (!queue_.add(supportAddress_, text)) return;
    close();
}

}  // namespace prv
