#pragma once
// The properties dialog TfrmSettings as the desktop program plugs it in.
#include <functional>
#include <memory>

#include "config/properties/properties_prompts.h"
#include "widgets/ports/properties_port.h"

namespace prv {

PropertiesDialogFactory propertiesDialogFactory();

// The same with messages, questions, the file chooser and the help answered
// by prompts of the caller's making (a program driven by a test).
using PropertiesPromptsMaker = std::function<std::unique_ptr<PropertiesPrompts>()>;
PropertiesDialogFactory propertiesDialogFactory(PropertiesPromptsMaker makePrompts);

}  // namespace prv
