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
    // Selects dir when it is an existing directory; else nothing is selected,
    // which chooses the root.
    void selectDirectory(const QString& dir);
    QString chosenDirectory() const;

private:
    QFileSystemModel* model_;
    QTreeView* lstDirectories_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
};

}  // namespace prv::installer
