/*
 * Reads and writes the provider entries as section text and supplies the presets. readProviders()
 * fills one entry per section name from the file and then appends the presets that are still
 * absent, so the file's order comes first. providersText() writes the same keys back, so a key
 * added to one of the two must be added to the other. findProvider() compares names exactly, case
 * included.
 */
#include "core/signin/oauth_providers.h"

#include "core/settings/section_text.h"

namespace prv {
namespace {

constexpr std::string_view kSection = "provider ";

}  // namespace

std::vector<OAuthProvider> presetProviders() {
    OAuthProvider google;
    google.name = "Google";
    google.authorizationEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
    google.tokenEndpoint = "https://oauth2.googleapis.com/token";
    // Its device grant does not take the mail scope: the loopback flow it is.
    google.scope = "https://mail.google.com/";

    OAuthProvider microsoft;
    microsoft.name = "Microsoft";
    microsoft.authorizationEndpoint = "https://login.microsoftonline.com/common/oauth2/v2.0/authorize";
    microsoft.tokenEndpoint = "https://login.microsoftonline.com/common/oauth2/v2.0/token";
    microsoft.deviceEndpoint = "https://login.microsoftonline.com/common/oauth2/v2.0/devicecode";
    // offline_access is the scope that asks for a refresh token; the others cover the mail
    // protocols.
    microsoft.scope =
        "offline_access https://outlook.office.com/POP.AccessAsUser.All "
        "https://outlook.office.com/IMAP.AccessAsUser.All https://outlook.office.com/SMTP.Send";
    return {google, microsoft};
}

std::vector<OAuthProvider> readProviders(std::string_view text) {
    std::vector<OAuthProvider> providers;
    // Points into the vector at the entry being filled, or is null where keys are to be dropped. A
    // push_back can move the entries, so it is set again right after each one.
    OAuthProvider* current = nullptr;
    readSectionText(
        text,
        [&](std::string_view name) {
            current = nullptr;
            // Other sections, and one with the prefix but no name, leave current null, so their
            // keys are passed over.
            if (!name.starts_with(kSection) || name.size() == kSection.size()) return;
            const std::string_view provider = name.substr(kSection.size());
            // A section that repeats a name goes on filling the first entry; its keys overwrite
            // the earlier values.
            for (OAuthProvider& p : providers) {
                if (p.name == provider) current = &p;
            }
            if (!current) {
                providers.push_back(OAuthProvider{std::string(provider)});
                current = &providers.back();
            }
        },
        [&](std::string_view key, std::string_view value) {
            if (!current) return;
            const std::string v(value);
            if (key == "authorization") current->authorizationEndpoint = v;
            if (key == "token") current->tokenEndpoint = v;
            if (key == "device") current->deviceEndpoint = v;
            if (key == "scope") current->scope = v;
            if (key == "client-id") current->clientId = v;
            if (key == "client-secret") current->clientSecret = revealedHex(value);
        });
    // A preset is added whole or not at all: an entry in the file that lacks its token key keeps
    // an empty endpoint and does not borrow the preset's.
    for (OAuthProvider& preset : presetProviders()) {
        if (!findProvider(providers, preset.name)) providers.push_back(std::move(preset));
    }
    return providers;
}

std::string providersText(const std::vector<OAuthProvider>& providers) {
    std::string out =
        "# OAuth 2.0 providers. Register a client of your own at the provider and fill in its id.\n";
    for (const OAuthProvider& p : providers) {
        // A ']' would end the section header early, so such an entry is left out of the text, as
        // is one without a name.
        if (p.name.empty() || !isSafeValue(p.name) || p.name.find(']') != std::string::npos) continue;
        out += "[provider " + p.name + "]\n";
        putValue(out, "authorization", p.authorizationEndpoint);
        putValue(out, "token", p.tokenEndpoint);
        putValue(out, "device", p.deviceEndpoint);
        putValue(out, "scope", p.scope);
        // Written when empty too, so that the user sees where it goes.
        out += "client-id=" + (isSafeValue(p.clientId) ? p.clientId : std::string()) + "\n";
        // Must stay the counterpart of the revealedHex() call in readProviders().
        if (!p.clientSecret.empty()) putValue(out, "client-secret", obscuredHex(p.clientSecret));
    }
    return out;
}

// The pointer refers into the caller's vector and is void once that vector grows or goes away.
const OAuthProvider* findProvider(const std::vector<OAuthProvider>& providers, std::string_view name) {
    for (const OAuthProvider& p : providers) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

}  // namespace prv
