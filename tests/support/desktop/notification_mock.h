#pragma once
// The test's side of dbusmock's notification daemon on a DesktopSession's
// bus: what the daemon was asked, and signals sent in its name.
#include <QDBusConnection>
#include <QString>
#include <QVariantList>
#include <string>
#include <vector>

namespace prv::test {

struct BusCall {
    QString method;
    QVariantList args;
};

class NotificationMock {
public:
    explicit NotificationMock(const std::string& busAddress);
    ~NotificationMock();

    // The calls of this method, in order.
    std::vector<BusCall> calls(const QString& method) const;
    // A signal of org.freedesktop.Notifications, as the daemon sends it.
    bool emitSignal(const QString& name, const QString& signature, const QVariantList& args) const;

private:
    QDBusConnection bus_;
    QString connectionName_;
};

}  // namespace prv::test
