/*
 * Shows the directory tree of the file system for picking one folder, with a button to make a new
 * one. selectDirectory() sets the starting point and remembers both the folder asked for and the
 * existing folder it could select for it; chosenDirectory() compares the selection with these, so
 * a folder that is not made yet can still be the answer. The model fills the tree in the
 * background. makeFolder() and chosenDirectory() both work from the tree's current index.
 */
#include "installer/wizard/tfrmchoose.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace prv::installer {

TfrmChoose::TfrmChoose(QWidget* parent)
    : QDialog(parent),
      model_(new QFileSystemModel(this)),
      lstDirectories_(new QTreeView(this)),
      cmdNewFolder_(new QPushButton(tr("New folder"), this)),
      cmdOk_(new QPushButton(tr("OK"), this)),
      cmdCancel_(new QPushButton(tr("Cancel"), this)) {
    setObjectName("TfrmChoose");
    lstDirectories_->setObjectName("lstDirectories");
    cmdNewFolder_->setObjectName("cmdNewFolder");
    // Push buttons in a dialog are auto-default unless told otherwise: with the focus on this one,
    // Enter would ask for a folder name instead of pressing OK.
    cmdNewFolder_->setAutoDefault(false);
    cmdOk_->setObjectName("cmdOk");
    cmdCancel_->setObjectName("cmdCancel");

    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QDir::rootPath());
    model_->setReadOnly(false);  // New folder
    lstDirectories_->setModel(model_);
    lstDirectories_->setRootIndex(model_->index(QDir::rootPath()));
    // Column 0 holds the name; the size, type and date columns after it are hidden.
    for (int column = 1; column < model_->columnCount(); ++column) lstDirectories_->hideColumn(column);
    lstDirectories_->header()->hide();
    lstDirectories_->setMinimumSize(320, 300);

    // Directories load in the background: keep the selection in view as they come.
    connect(model_, &QFileSystemModel::directoryLoaded, this,
            [this] {
                const QModelIndex current = lstDirectories_->currentIndex();
                if (current.isValid()) lstDirectories_->scrollTo(current);
            });
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdNewFolder_, &QPushButton::clicked, this, &TfrmChoose::newFolderClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNewFolder_);
    buttons->addStretch();
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstDirectories_);
    layout->addLayout(buttons);
}

void TfrmChoose::setTexts(const QString& caption, const QString& okCaption, const QString& cancelCaption) {
    setWindowTitle(caption);
    cmdOk_->setText(okCaption);
    cmdCancel_->setText(cancelCaption);
}

void TfrmChoose::selectDirectory(const QString& dir) {
    startDir_ = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
    QString existing = startDir_;
    // Climbs until a directory exists: for /opt/app/new with only /opt there, existing goes
    // /opt/app/new, /opt/app, /opt, while startDir_ keeps the full path. A path that is its own
    // parent ends the loop.
    while (!existing.isEmpty() && !QFileInfo(existing).isDir()) {
        const QString up = QFileInfo(existing).path();
        existing = up == existing ? QString() : up;
    }
    // A relative path can climb to ".", which is a directory but not absolute, so it counts as no
    // start at all.
    if (existing.isEmpty() || !QFileInfo(existing).isAbsolute()) {
        startDir_.clear();
        lstDirectories_->setCurrentIndex(QModelIndex());
        startSelection_.clear();
        return;
    }
    const QModelIndex index = model_->index(QFileInfo(existing).absoluteFilePath());
    lstDirectories_->setCurrentIndex(index);
    lstDirectories_->scrollTo(index);
    lstDirectories_->expand(index);
    startSelection_ = model_->filePath(index);
}

// The test goes by path, so selecting another folder and then the first one again also gives back
// startDir_.
QString TfrmChoose::chosenDirectory() const {
    const QModelIndex index = lstDirectories_->currentIndex();
    if (!index.isValid()) return startDir_.isEmpty() ? QDir::rootPath() : startDir_;
    const QString selected = model_->filePath(index);
    // Untouched, the chooser gives back the folder it was opened on.
    if (!startDir_.isEmpty() && selected == startSelection_) return startDir_;
    return selected;
}

bool TfrmChoose::makeFolder(const QString& name) {
    const QModelIndex parent = lstDirectories_->currentIndex();
    const QString trimmed = name.trimmed();
    // A slash or a dot name could lead out of the selected folder or mean the folder itself, so
    // just one plain path component passes; " new " has become "new" by now.
    if (!parent.isValid() || trimmed.isEmpty() || trimmed == "." || trimmed == ".." || trimmed.contains('/'))
        return false;
    const QModelIndex made = model_->mkdir(parent, trimmed);
    if (!made.isValid()) return false;
    lstDirectories_->setCurrentIndex(made);
    lstDirectories_->scrollTo(made);
    return true;
}

void TfrmChoose::newFolderClick() {
    QInputDialog ask(this);
    ask.setObjectName("dlgNewFolder");
    ask.setWindowTitle(windowTitle());
    ask.setLabelText(tr("Name of the new folder:"));
    if (ask.exec() != QDialog::Accepted) return;
    if (!makeFolder(ask.textValue()))
        QMessageBox::warning(this, windowTitle(), tr("The folder could not be made here."));
}

}  // namespace prv::installer
