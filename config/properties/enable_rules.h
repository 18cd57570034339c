#pragma once
// Which controls of the dialog can be used, following the controls they
// depend on. Each rule runs at creation and whenever its source changes.
#include "config/properties/settings_pages.h"

class QObject;

namespace prv {

// Every rule once (creation). The click rule of chkPauseDialUp runs only
// on a click.
void applyEnableRules(const SettingsPages& pages);
// Connects every rule to its source controls, for as long as the context
// object lives (the pages must outlive it).
void connectEnableRules(const SettingsPages& pages, QObject& context);

}  // namespace prv
