#pragma once
// The test's side of a StatusNotifierItem tray: it finds the item that
// registered with the watcher of a DesktopSession and reads and clicks it
// over D-Bus as a panel does (icon, tip, the exported menu).
#include <QDBusConnection>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace prv::test {

struct MenuEntry {
    int id = 0;
    QVariantMap properties;  // as exported: label, enabled, visible, toggle-state ...
    std::vector<MenuEntry> children;

    QString label() const { return properties.value(QStringLiteral("label")).toString(); }
    bool separator() const { return properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"); }
    bool visible() const { return properties.value(QStringLiteral("visible"), true).toBool(); }
    bool enabled() const { return properties.value(QStringLiteral("enabled"), true).toBool(); }
    int toggleState() const { return properties.value(QStringLiteral("toggle-state"), -1).toInt(); }
    // The first child with this label; null when none has it.
    const MenuEntry* child(const QString& label) const;
};

class StatusNotifierHost {
public:
    explicit StatusNotifierHost(const std::string& busAddress);
    ~StatusNotifierHost();

    // Waits until an item has registered; false after the time-out.
    bool waitForItem(int seconds = 60);
    const QString& service() const { return service_; }

    QVariant property(const QString& name) const;
    QString toolTipTitle() const;
    // The largest picture of IconPixmap; null when there is none.
    QImage icon() const;
    QString menuPath() const;
    MenuEntry menu() const;
    // The ordinary click, as a panel sends it: "clicked" on a menu entry.
    bool clickMenuEntry(int id) const;
    bool menuAboutToShow() const;
    bool activate() const;  // left click on the icon

private:
    QDBusConnection bus_;
    QString connectionName_;
    QString service_;
    QString path_ = QStringLiteral("/StatusNotifierItem");
};

}  // namespace prv::test
