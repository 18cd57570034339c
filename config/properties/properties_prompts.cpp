#include "config/properties/properties_prompts.h"

#include <QMessageBox>
#include <QPointer>

#include "widgets/language/window_language.h"
#include "widgets/common/display_text.h"
#include "widgets/common/message_box.h"

namespace prv {

namespace {

constexpr char kProgramCaption[] = "Parvolant 32";

class WindowPrompts final : public PropertiesPrompts {
public:
    WindowPrompts(QWidget& dialog, WindowLanguage& language) : dialog_(&dialog), language_(language) {}

    void inform(const std::string& text) override {
        showMessageBox(dialog_, QMessageBox::Information, QString::fromLatin1(kProgramCaption), displayText(text));
    }

    bool askYesNo(const std::string& caption, const std::string& text) override {
        return showMessageBox(dialog_, QMessageBox::Question, displayText(caption), displayText(text),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }

    std::optional<std::string> chooseFile(BrowseFilter filter, const std::string& startFile) override {
        return chooseFileWithDialog(dialog_, filter, startFile);
    }

    void showHelp(int context) override { language_.showHelp(context); }

private:
    QPointer<QWidget> dialog_;
    WindowLanguage& language_;
};

}  // namespace

std::unique_ptr<PropertiesPrompts> windowPrompts(QWidget& dialog, WindowLanguage& language) {
    return std::make_unique<WindowPrompts>(dialog, language);
}

}  // namespace prv
