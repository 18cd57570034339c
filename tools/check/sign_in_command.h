#pragma once
// prvln32-check --sign-in MAILBOX: the OAuth 2.0 mailbox of that name (or
// identifier) signs in at its provider, by the device grant where the
// provider offers one, else in a browser at the address printed; the
// refresh token is saved where the settings keep secrets.
#include <string>

#include "core/settings/settings_store.h"

namespace prv {

int runSignIn(SettingsModel& model, SettingsStore& store, const std::string& mailbox);

}  // namespace prv
