#include "ui/icons/icon_set.h"

namespace prv::icons {

std::vector<IconFile> iconFiles() {
    std::vector<IconFile> files = {
        {QStringLiteral("nomail.ico"), Picture::NoMail, 0},
        {QStringLiteral("gotmail.ico"), Picture::GotMail, 0},
        {QStringLiteral("disabled.ico"), Picture::Disabled, 0},
        {QStringLiteral("nonet.ico"), Picture::NoNet, 0},
    };
    // The program probes "prvlant<n>.ico" and "gotmail<n>.ico" from 0 up and
    // takes the largest n present, so frames must run 1..N without gaps.
    for (int n = 1; n <= kCheckingFrames; ++n)
        files.push_back({QStringLiteral("prvlant%1.ico").arg(n), Picture::Checking, n});
    for (int n = 1; n <= kMailFrames; ++n)
        files.push_back({QStringLiteral("gotmail%1.ico").arg(n), Picture::MailWaiting, n});
    return files;
}

std::vector<int> iconSizes() { return {16, 20, 22, 24, 32, 48, 64, 96, 128}; }

}  // namespace prv::icons
