#pragma once
// The properties dialog TfrmSettings as the desktop program plugs it in.
#include "ui/ports/properties_port.h"

namespace prv {

PropertiesDialogFactory propertiesDialogFactory();

}  // namespace prv
