#pragma once
// The provider entries the OAuth 2.0 mailboxes sign in at, kept in
// "prvlnoau.cfg" beside the settings file:
//
//   [provider NAME]
//   authorization=URL   token=URL   device=URL (none: no device grant)
//   scope=...           client-id=...   client-secret=<obscured>
//
// Two presets come with the program, with their providers' published
// endpoints and scopes and an empty client id: the user registers a client
// of their own and fills it in. Presets the file does not name are added;
// an entry the file names is the file's.
#include <string>
#include <string_view>
#include <vector>

#include "core/signin/oauth_provider.h"

namespace prv {

inline constexpr std::string_view kProvidersFileName = "prvlnoau.cfg";

std::vector<OAuthProvider> presetProviders();

// The file's entries with the presets it does not name after them.
std::vector<OAuthProvider> readProviders(std::string_view text);
std::string providersText(const std::vector<OAuthProvider>& providers);

// The entry of that name (exact), or null.
const OAuthProvider* findProvider(const std::vector<OAuthProvider>& providers, std::string_view name);

}  // namespace prv
