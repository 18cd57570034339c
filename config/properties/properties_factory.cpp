#include "config/properties/properties_factory.h"

#include "config/properties/tfrm_settings.h"

namespace prv {

PropertiesDialogFactory propertiesDialogFactory() { return propertiesDialogFactory(nullptr); }

PropertiesDialogFactory propertiesDialogFactory(PropertiesPromptsMaker makePrompts) {
    return [makePrompts = std::move(makePrompts)](PropertiesHost& host, std::function<void()> closed)
               -> std::unique_ptr<PropertiesDialog> {
        return std::make_unique<TfrmSettings>(host, std::move(closed), makePrompts ? makePrompts() : nullptr);
    };
}

}  // namespace prv
