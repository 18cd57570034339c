#include "ui/headers/headers_view.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>

#include "widgets/common/display_text.h"
#include "ui/headers/header_line_delegate.h"
#include "ui/headers/header_lines_model.h"
#include "ui/headers/line_menu_state.h"

namespace prv {

namespace {

bool askWithMessageBox(QWidget* parent, const QString& question, const QString& caption) {
    return QMessageBox::question(parent, caption, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace

class HeadersView::Impl {
public:
    Impl(HeadersView& view, HeadersHost& programHost)
        : host(programHost), model(programHost.lines()), delegate(programHost), menu(&view),
          commands(programHost, asker) {
        asker = [&view](const QString& question, const QString& caption) {
            return askWithMessageBox(&view, question, caption);
        };
    }

    QAction* addAction(const char* name, const char* caption, bool checkable = false) {
        auto* action = menu.addAction(QString());
        action->setObjectName(QLatin1String(name));
        action->setCheckable(checkable);
        captions.push_back({action, caption});
        return action;
    }

    void translateCaptions() {
        for (const auto& [action, english] : captions) action->setText(tr(english));
    }

    QString tr(const std::string& english) { return displayText(host.translator().translate(english)); }

    HeadersHost& host;
    HeaderLinesModel model;
    HeaderLineDelegate delegate;
    QMenu menu;
    Asker asker;
    HeaderCommands commands;
    int clickedLine = -1;
    std::vector<std::pair<QAction*, std::string>> captions;

    QAction* disabled = nullptr;
    QAction* deleteAll = nullptr;
    QAction* deleteMessage = nullptr;
    QAction* startweb = nullptr;
    QAction* startEmailProgram = nullptr;
    QAction* copyLine = nullptr;
    QAction* addRemove = nullptr;
    QAction* addImportant = nullptr;
};

HeadersView::HeadersView(HeadersHost& host, QWidget* parent)
    : QListView(parent), impl_(std::make_unique<Impl>(*this, host)) {
    setObjectName(QStringLiteral("lstHeaders"));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    // Long lines are read by scrolling sideways (or in the line's tool tip).
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setModel(&impl_->model);
    impl_->delegate.setUserDrawn(host.model().settings.bUserDrawn != 0);
    setItemDelegate(&impl_->delegate);

    Impl& d = *impl_;
    d.menu.setObjectName(QStringLiteral("PopupMenu2"));
    d.disabled = d.addAction("Disabled", "Mailbox disabled", true);
    d.deleteAll = d.addAction("Deleteallmessages1", "Delete all messages");
    d.deleteMessage = d.addAction("Deletemessage1", "Delete message", true);
    d.startweb = d.addAction("startweb", "Login with browser");
    d.startweb->setVisible(false);
    d.startEmailProgram = d.addAction("StartEmailprogram1", "Start email program");
    d.copyLine = d.addAction("Copythisline1", "Copy this line");
    d.addRemove = d.addAction("Addthisaddresstotheremovelist1", "Add address to remove list");
    d.addImportant = d.addAction("Addaddresstoremovelist1", "Add address to important list");
    d.translateCaptions();

    auto repaintIf = [this](bool changed) {
        if (changed) repaintLines();
    };
    connect(d.disabled, &QAction::triggered, this,
            [this, repaintIf] { repaintIf(impl_->commands.toggleDisabled(impl_->clickedLine)); });
    connect(d.deleteMessage, &QAction::triggered, this,
            [this, repaintIf] { repaintIf(impl_->commands.toggleDeleteMark(impl_->clickedLine)); });
    connect(d.deleteAll, &QAction::triggered, this, [this, repaintIf] {
        if (impl_->clickedLine < 0 || impl_->clickedLine >= impl_->host.lines().size()) return;
        repaintIf(impl_->commands.markAllForDeletion());
    });
    connect(d.startweb, &QAction::triggered, this,
            [this] { impl_->commands.loginWithBrowser(impl_->clickedLine); });
    connect(d.startEmailProgram, &QAction::triggered, this,
            [this] { impl_->commands.startEmailProgram(impl_->clickedLine); });
    connect(d.copyLine, &QAction::triggered, this, [this] {
        const int line = impl_->clickedLine;
        if (line < 0 || line >= impl_->host.lines().size()) return;
        QGuiApplication::clipboard()->setText(displayText(impl_->commands.lineValue(line)));
    });
    connect(d.addRemove, &QAction::triggered, this,
            [this] { impl_->commands.addToList(impl_->clickedLine, AddTarget::RemoveList); });
    connect(d.addImportant, &QAction::triggered, this,
            [this] { impl_->commands.addToList(impl_->clickedLine, AddTarget::ImportantList); });
}

HeadersView::~HeadersView() = default;

void HeadersView::refreshLine(int line) {
    const int longest = impl_->model.longestRow();
    impl_->model.refreshLine(line);
    // Uniform rows take their width from one measurement: a new longest
    // line needs a new one.
    if (impl_->model.longestRow() != longest) scheduleDelayedItemsLayout();
}

void HeadersView::clearLines() { impl_->model.clearLines(); }

void HeadersView::repaintLines() {
    impl_->delegate.forgetTabStop();
    impl_->model.repaintAll();
    viewport()->update();
}

void HeadersView::setUserDrawn(bool userDrawn) {
    if (impl_->delegate.userDrawn() == userDrawn) return;
    impl_->delegate.setUserDrawn(userDrawn);
    // Line heights differ between the two ways of drawing.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

QMenu& HeadersView::lineMenu() { return impl_->menu; }

int HeadersView::clickedLine() const { return impl_->clickedLine; }

void HeadersView::setAsker(Asker asker) { impl_->asker = std::move(asker); }

void HeadersView::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton) return;
    Impl& d = *impl_;
    d.host.acknowledge();
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    d.clickedLine = index.row();

    const LineMenuState state = lineMenuState(d.host, d.clickedLine);
    d.translateCaptions();
    d.addRemove->setVisible(state.addVisible);
    d.addImportant->setVisible(state.addVisible);
    if (state.addVisible) {
        d.addRemove->setText(d.tr(state.addRemoveCaption));
        d.addImportant->setText(d.tr(state.addImportantCaption));
    }
    if (!state.show) return;
    d.disabled->setChecked(state.disabledChecked);
    d.deleteMessage->setEnabled(state.deleteMessageEnabled);
    d.deleteMessage->setChecked(state.deleteMessageChecked);
    d.startweb->setVisible(state.startwebVisible);
    d.deleteAll->setEnabled(state.deleteAllEnabled);
    d.menu.popup(viewport()->mapToGlobal(event->position().toPoint()));
}

void HeadersView::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    impl_->host.acknowledge();
    const QModelIndex current = currentIndex();
    if (current.isValid()) impl_->commands.openMailbox(current.row());
}

}  // namespace prv
