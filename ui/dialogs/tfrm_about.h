#pragma once
// The about box: program name, version, the home page and a button that
// reads "&Continue" while the first-run setup is still going on.
#include <QDialog>
#include <functional>

#include "core/ports/program_options.h"

class QLineEdit;
class QPushButton;

namespace prv {

class WindowLanguage;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(const ProgramOptions& options, WindowLanguage& language, std::function<bool()> firstRun,
              QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void txtHTMLChange();
    void txtHTMLClick();

    WindowLanguage& language_;
    std::function<bool()> firstRun_;
    QString homePage_;
    QLineEdit* txtHTML_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

}  // namespace prv
