#pragma once
// What the dialog asks of the user outside its own window: messages,
// questions, the file chooser and the help. Behind one interface so that a
// test can answer in place of the user.
#include <memory>
#include <optional>
#include <string>

#include "config/mailboxes/file_browse.h"

class QWidget;

namespace prv {

class WindowLanguage;

class PropertiesPrompts {
public:
    virtual ~PropertiesPrompts() = default;
    // A message with an OK button; the text is translated already.
    virtual void inform(const std::string& text) = 0;
    // Yes and No with a question icon; true for Yes.
    virtual bool askYesNo(const std::string& caption, const std::string& text) = 0;
    // The file chooser of the Browse buttons: the chosen path, or nothing
    // when cancelled.
    virtual std::optional<std::string> chooseFile(BrowseFilter filter, const std::string& startFile) = 0;
    virtual void showHelp(int context) = 0;
};

// Message boxes over the dialog, the file chooser and the help file.
std::unique_ptr<PropertiesPrompts> windowPrompts(QWidget& dialog, WindowLanguage& language);

}  // namespace prv
