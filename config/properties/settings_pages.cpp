#include "config/properties/settings_pages.h"

#include <array>

namespace prv {

namespace {
// Mailboxes, Notifications, Checking, Addresses / Paths, Misc, Display
// options, Reject Mail, Important Mail, DialUp, Pager.
constexpr std::array kPageHelpContexts{3, 4, 12, 13, 11, 9, 10, 6, 8, 5};
}  // namespace

int pageHelpContext(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(kPageHelpContexts.size())) return kPropertiesHelpContext;
    return kPageHelpContexts[static_cast<std::size_t>(tabIndex)];
}

}  // namespace prv
