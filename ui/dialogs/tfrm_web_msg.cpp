#include "ui/dialogs/tfrm_web_msg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

#include "widgets/language/window_language.h"
#include "core/base/working_set.h"
#include "platform/paths/program_paths.h"
#include "widgets/common/display_text.h"
#include "ui/dialogs/dialog_placement.h"

namespace prv {
namespace {

// The heading's pictures: the program's own "mail has come" icon.
QLabel* picture(QWidget* owner, const char* name, const QPixmap& pixmap) {
    auto* label = new QLabel(owner);
    label->setObjectName(QString::fromLatin1(name));
    if (!pixmap.isNull()) label->setPixmap(pixmap);
    return label;
}

QPixmap headingPicture() {
    const std::string file = executableDirectory() + "gotmail.ico";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    // The icon file holds several sizes: take the one drawn for 32 pixels
    // rather than scaling up the first.
    const QIcon icon(QString::fromStdString(file));
    return icon.isNull() ? QPixmap() : icon.pixmap(QSize(32, 32));
}

}  // namespace

TfrmWebMsg::TfrmWebMsg(WindowLanguage& language, QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmWebMsg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Parvolant News!"));

    const QPixmap pixmap = headingPicture();
    QLabel* Image1 = picture(this, "Image1", pixmap);
    QLabel* Image2 = picture(this, "Image2", pixmap);
    auto* Label1 = new QLabel(QStringLiteral("Newsflash!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    Label1->setFont(bold);

    txtNews_ = new QPlainTextEdit(this);
    txtNews_->setObjectName(QStringLiteral("Memo1"));
    txtNews_->setReadOnly(true);
    txtNews_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Only a vertical scroll bar: long lines wrap at the window's width.
    txtNews_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtNews_->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto* cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    // Escape closes too: the button is also the cancel button.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    auto* heading = new QHBoxLayout;
    heading->addWidget(Image1);
    heading->addWidget(Label1, 1);
    heading->addWidget(Image2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(txtNews_, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignHCenter);
    resize(400, 300);

    language.adopt(*this);
}

TfrmWebMsg::~TfrmWebMsg() {
    // Once the window's memory is free, hand it back to the system.
    QTimer::singleShot(0, [] { trimWorkingSet(); });
}

void TfrmWebMsg::setNewsText(const std::string& text) {
    // The news file's lines end in CR LF; the text box breaks lines at LF.
    QString shown = displayText(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtNews_->setPlainText(shown);
}

void TfrmWebMsg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    centreOnScreen(*this);
}

}  // namespace prv
