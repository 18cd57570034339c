#pragma once
// "Send Mail To Author": a subject and a text queued to the support address;
// the message leaves with the next check that sends mail.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "core/ports/program_options.h"
#include "core/session/check_tally.h"

class QLineEdit;
class QPlainTextEdit;

namespace prv {

class WindowLanguage;

// "Subject: " + subject, an empty line, then every text line after a line
// break, and a final line break (CR LF throughout).
std::string authorMailText(const std::string& subject, const std::vector<std::string>& lines);

class TfrmSendMail : public QDialog {
    Q_OBJECT
public:
    TfrmSendMail(ReplyQueue& queue, const ProgramOptions& options, WindowLanguage& language,
                 QWidget* parent = nullptr);

    // Asks before a message without text goes; by default a message box.
    using Question = std::function<bool(const QString& caption, const QString& text)>;
    void setQuestion(Question question) { question_ = std::move(question); }

private:
    void cmdOkClick();

    WindowLanguage& language_;
    Question question_;
    ReplyQueue& queue_;
    std::string supportAddress_;
    QLineEdit* edsSubject_ = nullptr;
    QPlainTextEdit* Memo1_ = nullptr;
};

}  // namespace prv
