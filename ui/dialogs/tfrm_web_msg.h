#pragma once
// The news window: the text of a news item fetched after a check, shown as
// plain text.
#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace prv {

class WindowLanguage;

class TfrmWebMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWebMsg(WindowLanguage& language, QWidget* parent = nullptr);
    ~TfrmWebMsg() override;

    // The news text as the server sent it (bytes).
    void setNewsText(const std::string& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QPlainTextEdit* txtNews_ = nullptr;
};

}  // namespace prv
