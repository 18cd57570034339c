// Dial-up through NetworkManager and the pager through ModemManager, as the
// tray program has them, on the system bus.
#include <QDBusConnection>

#include "platform/dbus/dial_up_services/dial_up_services.h"
#include "platform/dbus/modem_manager/modem_manager_pager_line.h"
#include "platform/dbus/network_manager/network_manager_dial_up.h"

namespace prv {
namespace {

class SystemBusDialUp final : public DialUpServices {
public:
    DialUp& dialUp() override { return dialUp_; }
    PagerLine& pager() override { return pager_; }

private:
    QDBusConnection bus_ = QDBusConnection::systemBus();
    NetworkManagerDialUp dialUp_{bus_};
    ModemManagerPagerLine pager_{bus_, &dialUp_};
};

}  // namespace
}  // namespace prv

extern "C" __attribute__((visibility("default"))) prv::DialUpServices* prv_new_dial_up_services_v1() {
    return new prv::SystemBusDialUp();
}
