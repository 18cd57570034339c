#pragma once
// The directory chooser of the installation directory page. The file system
// has one root, so the directory tree alone stands for the drive and
// directory lists.
#include <QDialog>
#include <QString>

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace prv::installer {

class TfrmChoose : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChoose(QWidget* parent = nullptr);

    void setTexts(const QString& caption, const QString& okCaption, const QString& cancelCaption);
    // Starts at dir: selects it, or the nearest directory above it that
    // exists (a folder to install into is often not made yet).
    void selectDirectory(const QString& dir);
    // The directory selected; dir itself while the selection is still the
    // one it started at.
    QString chosenDirectory() const;

    // Makes a directory of that name in the selected one and selects it;
    // false with nothing selected, for a name that is not one directory's,
    // or when it cannot be made.
    bool makeFolder(const QString& name);

private:
    void newFolderClick();

    QFileSystemModel* model_;
    QTreeView* lstDirectories_;
    QPushButton* cmdNewFolder_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
    QString startDir_;
    QString startSelection_;
};

}  // namespace prv::installer
