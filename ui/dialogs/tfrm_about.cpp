/*
 * Builds the about box and keeps its changing texts current. FormActivate() sets the button
 * caption, the tool tip and the address line; it runs once in the constructor and again whenever
 * the box is shown or activated, so a changed language or a finished first run shows up then. The
 * address is a line edit that acts as a link: an event filter catches the click, and
 * txtHTMLChange() puts the text back after an edit.
 */
#include "ui/dialogs/tfrm_about.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "widgets/language/window_language.h"
#include "widgets/common/display_text.h"
#include "ui/dialogs/dialog_placement.h"

namespace prv {
namespace {

constexpr char kVersion[] = "Ver: 2.21";
constexpr char kCopyright[] = "Copyright (C) the Parvolant 32 developers";

// Plain text keeps Qt from guessing at rich text. The owner becomes the parent and deletes the
// label.
QLabel* addLabel(QWidget* owner, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromLatin1(text), owner);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// The options are read only here, for the home page, but the language is kept by reference and
// must outlive the box.
TfrmAbout::TfrmAbout(const ProgramOptions& options, WindowLanguage& language, std::function<bool()> firstRun,
                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      language_(language),
      firstRun_(std::move(firstRun)),
      homePage_(displayText(options.homePage)) {
    setObjectName(QStringLiteral("frmAbout"));
    // Closing deletes the box, so it must be created with new, and a caller's pointer to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("About Parvolant 32"));

    QLabel* Label1 = addLabel(this, "Label1", "Parvolant 32");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QLabel* lblVersion = addLabel(this, "lblVersion", kVersion);
    QLabel* lblCopy = addLabel(this, "lblCopy", kCopyright);
    QLabel* Label3 = addLabel(this, "Label3", "For help on an item, just let the mouse pointer rest over it.");
    QLabel* Label4 = addLabel(this, "Label4", "See the Parvolant home page for the latest updates, changes");
    QLabel* Label5 = addLabel(this, "Label5", "and help with troubleshooting. Remember to check back often.");

    txtHTML_ = new QLineEdit(this);
    txtHTML_->setObjectName(QStringLiteral("txtHTML"));
    txtHTML_->setFrame(false);
    txtHTML_->setAlignment(Qt::AlignHCenter);
    txtHTML_->setCursor(Qt::PointingHandCursor);
    // Read and clicked, never typed in: no focus, so no text caret.
    txtHTML_->setFocusPolicy(Qt::NoFocus);
    // Looks like the window behind it, as a text the user only reads.
    QPalette look = txtHTML_->palette();
    // Base is the colour a line edit fills its field with.
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    txtHTML_->setPalette(look);
    txtHTML_->installEventFilter(this);
    connect(txtHTML_, &QLineEdit::textChanged, this, [this] { txtHTMLChange(); });

    cmdClose_ = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    // Enter closes the box, as the address field never takes the focus.
    cmdClose_->setDefault(true);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(lblVersion),
                       static_cast<QWidget*>(lblCopy), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5)}) {
        layout->addWidget(w, 0, Qt::AlignHCenter);
    }
    layout->addWidget(txtHTML_);
    layout->addSpacing(8);
    layout->addWidget(cmdClose_, 0, Qt::AlignHCenter);

    language_.adopt(*this);
    // The texts must be in place before the size is worked out below, as the address line sets its
    // own minimum width from them.
    FormActivate();
    // A fixed border: the box keeps the size its texts need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Centred at the size it will have, not at the default size of a new window.
    adjustSize();
    centreOnScreen(*this);
}

bool TfrmAbout::event(QEvent* e) {
    // Show is handled as well as WindowActivate, since a window can appear without becoming the
    // active one.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) FormActivate();
    return QDialog::event(e);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* e) {
    // The event still goes on to the field after the click is handled. The release of any mouse
    // button over it counts.
    if (watched == txtHTML_ && e->type() == QEvent::MouseButtonRelease) txtHTMLClick();
    return QDialog::eventFilter(watched, e);
}

void TfrmAbout::FormActivate() {
    // An empty firstRun_ is allowed and means that no first run is going on; calling it unchecked
    // would throw. The function is asked anew at each activation, so "&Continue" turns into
    // "&Close" once the setup is done.
    const char* caption = firstRun_ && firstRun_() ? "&Continue" : "&Close";
    cmdClose_->setText(displayText(language_.translator().translate(caption)));
    // A language switched while the box was open shows here.
    txtHTML_->setToolTip(displayText(language_.translator().translate("Click here to start your browser!")));
    txtHTMLChange();
}

// The field only shows the address: whatever is typed, the text comes back.
void TfrmAbout::txtHTMLChange() {
    const QString text = displayText(language_.translator().translate("The URL is:")) + QLatin1Char(' ') + homePage_;
    // setText() emits textChanged, which leads back here; this comparison ends the second call and
    // so stops an endless recursion.
    if (txtHTML_->text() == text) return;
    txtHTML_->setText(text);
    // After setText() the cursor is at the end; moving it to the start keeps the beginning of a
    // long address in view.
    txtHTML_->setCursorPosition(0);
    txtHTML_->setMinimumWidth(txtHTML_->fontMetrics().horizontalAdvance(text) + 24);
}

void TfrmAbout::txtHTMLClick() {
    QDesktopServices::openUrl(QUrl(homePage_));
}

}  // namespace prv
