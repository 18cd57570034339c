#pragma once
// The installer's wizard: six pages, one visible at a time, driven by the
// install scripts. Leaving a page runs the step it asks for: page 2 copies
// the files, page 4 makes the program group, page 5 the Startup items.
#include <QWidget>
#include <memory>
#include <string>

#include "installer/scripts/files_script.h"
#include "installer/scripts/language_script.h"
#include "platform/progman/install_manifest.h"

class QCloseEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace prv::installer {

class InstallerMessages;
class TfrmChoose;

inline constexpr int kPageCount = 6;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Reads the scripts of installerDir (ending with "/"); shows "Can't find
    // install-script" and returns null when they are missing or unreadable.
    static std::unique_ptr<TForm1> create(const std::string& installerDir, InstallerMessages& messages);
    ~TForm1() override;

    int page() const { return page_; }
    bool hasEnded() const { return ended_; }
    // Shows a page as the flow does, without running its step (for rendering).
    void showPage(int page);
    // The directory chooser's captions and its start at the installation directory.
    void setUpChooser(TfrmChoose& chooser) const;

signals:
    // The installer is over: finished, cancelled or failed.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Edit1Change(const QString& text);

private:
    TForm1(std::string installerDir, LanguageScript language, FilesScript files, InstallerMessages& messages);
    QString line(TextLine which) const;
    std::string installDir() const;
    void buildPages();
    void setTexts();
    bool acceptsPage(int requested);
    void requestPage(int requested);
    void copyFiles();
    void createProgramGroup();
    void createStartupItems();
    void runInstalledProgram();
    void endInstaller();
    // What this installation made so far, for the uninstaller.
    void writeManifest();

    std::string installerDir_;
    LanguageScript language_;
    FilesScript files_;
    InstallerMessages& messages_;
    bool hasShortcuts_;
    bool hasAutostart_;
    int page_ = 1;
    bool copying_ = false;
    bool ended_ = false;
    progman::InstallManifest manifest_;

    QLabel* Image1;
    QStackedWidget* pages_;
    QWidget* Panel[kPageCount];
    QLabel* heading_[kPageCount];
    QLabel* text_[kPageCount];
    QLineEdit* Edit1;
    QPushButton* Button3;
    QLabel* Label2;
    QProgressBar* Gauge1;
    QLabel* lblTotal;
    QProgressBar* Gauge2;
    QRadioButton* RadioButton5;
    QRadioButton* RadioButton6;
    QLineEdit* Edit2;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QPushButton* Button1;
    QPushButton* Button2;
};

}  // namespace prv::installer
