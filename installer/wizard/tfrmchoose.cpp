#include "installer/wizard/tfrmchoose.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace prv::installer {

TfrmChoose::TfrmChoose(QWidget* parent)
    : QDialog(parent),
      model_(new QFileSystemModel(this)),
      lstDirectories_(new QTreeView(this)),
      cmdOk_(new QPushButton(tr("OK"), this)),
      cmdCancel_(new QPushButton(tr("Cancel"), this)) {
    setObjectName("TfrmChoose");
    lstDirectories_->setObjectName("lstDirectories");
    cmdOk_->setObjectName("cmdOk");
    cmdCancel_->setObjectName("cmdCancel");

    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QDir::rootPath());
    lstDirectories_->setModel(model_);
    lstDirectories_->setRootIndex(model_->index(QDir::rootPath()));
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

    auto* buttons = new QHBoxLayout;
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
    const QFileInfo info(dir);
    if (!info.isDir()) {
        lstDirectories_->setCurrentIndex(QModelIndex());
        return;
    }
    const QModelIndex index = model_->index(info.absoluteFilePath());
    lstDirectories_->setCurrentIndex(index);
    lstDirectories_->scrollTo(index);
    lstDirectories_->expand(index);
}

QString TfrmChoose::chosenDirectory() const {
    const QModelIndex index = lstDirectories_->currentIndex();
    return index.isValid() ? model_->filePath(index) : QDir::rootPath();
}

}  // namespace prv::installer
