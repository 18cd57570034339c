/*
 * Signs one OAuth 2.0 mailbox in from the command line and keeps the refresh token it gets.
 * runSignIn first settles what needs no sign-in flow: the mailbox, its method, the providers file,
 * the provider and its client. Then it starts one of two flows and waits for the answer in a local
 * event loop. The token has to be put into the model before the store saves that model. Failures
 * are told on stderr and by the exit status.
 */
#include "tools/check/sign_in_command.h"

#include <QEventLoop>

#include <cstdio>

#include "core/base/private_file.h"
#include "core/settings/file_io.h"
#include "core/settings/secret_placement.h"
#include "core/signin/oauth_providers.h"
#include "platform/signin/oauth_sign_in.h"
#include "tools/check/command_line.h"

namespace prv {
namespace {

// Hands the status back, so that a failure can be printed and returned in one statement.
int said(const std::string& message, int status) {
    std::fprintf(stderr, "prvln32-check: %s\n", message.c_str());
    return status;
}

// The first match in model order wins, by name or by identifier. The result points into
// model.mailboxes, so it is good only while that list is left alone.
const MailboxRecord* findMailbox(const SettingsModel& model, const std::string& wanted) {
    for (const MailboxRecord& box : model.mailboxes) {
        if (box.sName.view() == wanted || box.sMailboxId.view() == wanted) return &box;
    }
    return nullptr;
}

// The file is made with the presets when there is none, so that the user
// sees where the client id goes.
std::vector<OAuthProvider> loadProviders(const std::string& path, std::string& problem) {
    const FileReadResult read = readWholeFile(path);
    // A file that cannot be read must not pass for a missing one, or the presets would be written
    // over the client ids in it.
    if (read.status == FileReadResult::Status::Failed) {
        problem = "cannot read " + path + ": " + read.error;
        return {};
    }
    if (read.status == FileReadResult::Status::Read) return readProviders(read.bytes);
    std::vector<OAuthProvider> presets = presetProviders();
    // The presets are returned even when this write fails; the caller has to look at `problem`,
    // not at the list.
    if (const PrivateFileResult written = writePrivateFile(path, providersText(presets)); !written.ok) {
        problem = "cannot write " + path + ": " + written.error;
    }
    return presets;
}

}  // namespace

int runSignIn(SettingsModel& model, SettingsStore& store, const std::string& mailbox) {
    const MailboxRecord* box = findMailbox(model, mailbox);
    if (!box) return said("no mailbox is named " + mailbox, kBadSettings);
    const std::string id = box->sMailboxId.str();
    const std::string name = box->sName.str();
    const MailboxSignIn signIn = model.signIn.forMailbox(id);
    if (signIn.method != SignInMethod::OAuth2) {
        return said(name + " signs in with a password, not OAuth 2.0", kBadSettings);
    }
    const std::string providersPath = store.filePath(kProvidersFileName);
    std::string problem;
    const std::vector<OAuthProvider> providers = loadProviders(providersPath, problem);
    if (!problem.empty()) return said(problem, kBadSettings);
    const OAuthProvider* provider = findProvider(providers, signIn.provider);
    if (!provider) return said("no provider " + signIn.provider + " in " + providersPath, kBadSettings);
    if (!provider->hasClient()) {
        return said("register a client at " + provider->name + " and fill in its client-id in " + providersPath,
                    kBadSettings);
    }

    OAuthSignIn flow;
    TokenAnswer answer;
    QEventLoop loop;
    // Either flow reports here; quit() is what lets exec() below return.
    const auto done = [&](TokenAnswer a) {
        answer = std::move(a);
        loop.quit();
    };
    if (provider->offersDeviceGrant()) {
        flow.startDevice(*provider, [](const DeviceAnswer& device) {
            std::printf("To sign in, open %s and enter the code %s\n", device.verificationUri.c_str(),
                        device.userCode.c_str());
            // Output to a pipe or file is buffered, so without the flush the address and code
            // could stay unseen during the wait.
            std::fflush(stdout);
        }, done);
    } else {
        flow.startLoopback(*provider, box->sUser.str(), [](const std::string& url) {
            std::printf("To sign in, open this address in a browser:\n%s\n", url.c_str());
            std::fflush(stdout);
            return true;
        }, done);
    }
    loop.exec();

    if (answer.outcome != TokenAnswer::Outcome::Granted) return said(name + ": " + answer.error, kMailboxFailed);
    // Only the refresh token is stored, so a grant without one leaves nothing to keep.
    if (answer.refreshToken.empty()) {
        return said(name + ": " + provider->name + " gave no refresh token (is offline access in the scope?)",
                    kMailboxFailed);
    }
    setSecretValue(model, {id, SecretKind::RefreshToken}, answer.refreshToken);
    const SettingsResult saved = store.save(model);
    for (const std::string& m : saved.messages) said(m, 0);
    std::printf("Signed in: %s\n", name.c_str());
    // A save that said something (a file not written, a keyring that did not take it) is told by the status too.
    return saved.ok() ? 0 : kBadSettings;
}

}  // namespace prv
