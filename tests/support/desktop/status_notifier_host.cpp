/*
 * Plays the panel for a tray icon: it asks the watcher for registered items, remembers the service
 * and path of one, and sends its later requests there. waitForItem must succeed first, since until
 * then there is no service name to address. Properties are read through one generic call and
 * unpacked by the methods for tip, icon and menu. Menu requests look up the menu's path anew each
 * time, and clicks use the ids found in the layout. Nothing is cached, so each read shows the
 * item's present state.
 */
#include "tests/support/desktop/status_notifier_host.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <atomic>

#include "tests/support/desktop/child_program.h"

namespace prv::test {
namespace {

const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");

QString nextConnectionName() {
    static std::atomic<int> count{0};
    return QStringLiteral("prv-sni-host-%1").arg(++count);
}

// An entry is (id, properties, children), and each child is a variant holding the same structure,
// so the function calls itself. Fields must be read in exactly this order, as the argument is a
// stream.
MenuEntry readEntry(const QDBusArgument& arg) {
    MenuEntry entry;
    arg.beginStructure();
    arg >> entry.id >> entry.properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        entry.children.push_back(readEntry(child.variant().value<QDBusArgument>()));
    }
    arg.endArray();
    arg.endStructure();
    return entry;
}

}  // namespace

// Only direct children are searched. The pointer leads into this entry's own vector, so the result
// of menu() has to be kept in a variable while it is used.
const MenuEntry* MenuEntry::child(const QString& label) const {
    for (const MenuEntry& c : children) {
        if (c.label() == label) return &c;
    }
    return nullptr;
}

StatusNotifierHost::StatusNotifierHost(const std::string& busAddress)
    : bus_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), nextConnectionName())),
      connectionName_(bus_.name()) {}

StatusNotifierHost::~StatusNotifierHost() {
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool StatusNotifierHost::waitForItem(int seconds) {
    return eventually(
        [this] {
            QDBusMessage get = QDBusMessage::createMethodCall(
                QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            get << QStringLiteral("org.kde.StatusNotifierWatcher")
                << QStringLiteral("RegisteredStatusNotifierItems");
            const QDBusMessage reply = bus_.call(get);
            // A watcher that is not up yet is no failure: the lambda returns false and is tried
            // again until the time-out.
            if (reply.type() != QDBusMessage::ReplyMessage) return false;
            const QStringList items = reply.arguments().value(0).value<QDBusVariant>().variant().toStringList();
            // "service" or "service/path"; the newest item whose program
            // still runs, as a panel drops those whose owner has gone.
            for (qsizetype i = items.size() - 1; i >= 0; --i) {
                const QString& item = items[i];
                // For example ":1.42/Tray" gives service ":1.42" and path "/Tray", with the slash
                // kept. An entry without a slash leaves path_ as it was, at first the usual
                // /StatusNotifierItem.
                const qsizetype slash = item.indexOf(QLatin1Char('/'));
                const QString service = slash < 0 ? item : item.left(slash);
                if (!bus_.interface()->isServiceRegistered(service).value()) continue;
                service_ = service;
                if (slash >= 0) path_ = item.mid(slash);
                return true;
            }
            return false;
        },
        std::chrono::seconds(seconds));
}

// An invalid QVariant stands for a failed call, which callers then convert to an empty value.
QVariant StatusNotifierHost::property(const QString& name) const {
    QDBusMessage get = QDBusMessage::createMethodCall(service_, path_, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kItemInterface << name;
    const QDBusMessage reply = bus_.call(get);
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QString StatusNotifierHost::toolTipTitle() const {
    // (icon name, pictures, title, text)
    const QDBusArgument arg = property(QStringLiteral("ToolTip")).value<QDBusArgument>();
    QString iconName, title, text;
    arg.beginStructure();
    arg >> iconName;
    // The pictures are not wanted, but they lie before the title in the stream and must be read to
    // get past them.
    arg.beginArray();
    while (!arg.atEnd()) {
        int w = 0, h = 0;
        QByteArray bytes;
        arg.beginStructure();
        arg >> w >> h >> bytes;
        arg.endStructure();
    }
    arg.endArray();
    arg >> title >> text;
    arg.endStructure();
    return title;
}

QImage StatusNotifierHost::icon() const {
    const QDBusArgument arg = property(QStringLiteral("IconPixmap")).value<QDBusArgument>();
    QImage best;
    arg.beginArray();
    while (!arg.atEnd()) {
        int w = 0, h = 0;
        QByteArray bytes;
        arg.beginStructure();
        arg >> w >> h >> bytes;
        arg.endStructure();
        // Skips pictures no wider than the best so far and those whose data doesn't fit their
        // size: 22 by 22 needs 1936 bytes. An empty QImage has width 0, so the first proper
        // picture is taken.
        if (w <= best.width() || bytes.size() != qsizetype(w) * h * 4) continue;
        // ARGB32 in network byte order
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + (qsizetype(y) * w + x) * 4;
                // The bytes come as alpha, red, green, blue. Picking them one by one gives the
                // right colour on any host: FF 10 20 30 becomes 0xFF102030.
                line[x] = qRgba(p[1], p[2], p[3], p[0]);
            }
        }
        best = image;
    }
    arg.endArray();
    return best;
}

QString StatusNotifierHost::menuPath() const {
    return property(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
}

MenuEntry StatusNotifierHost::menu() const {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, menuPath(), kMenuInterface, QStringLiteral("GetLayout"));
    // Asks for the tree below the root entry 0, to any depth (-1), and with an empty name list for
    // all properties.
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = bus_.call(call);
    // The reply holds a revision number first and the layout second, hence index 1.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return {};
    return readEntry(reply.arguments().at(1).value<QDBusArgument>());
}

// The id comes from an entry of menu(). True tells only that the program answered, so the effect
// of the click must be waited for.
bool StatusNotifierHost::clickMenuEntry(int id) const {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, menuPath(), kMenuInterface, QStringLiteral("Event"));
    call << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
         << uint(QDateTime::currentSecsSinceEpoch());
    return bus_.call(call).type() == QDBusMessage::ReplyMessage;
}

// Announces the opening of the root menu, which lets a program bring it up to date. The answer's
// content is not used, so call menu() afterwards to see changes.
bool StatusNotifierHost::menuAboutToShow() const {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, menuPath(), kMenuInterface, QStringLiteral("AboutToShow"));
    call << 0;
    return bus_.call(call).type() == QDBusMessage::ReplyMessage;
}

bool StatusNotifierHost::activate() const {
    QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, kItemInterface, QStringLiteral("Activate"));
    // The two numbers are the screen position of the click, which a program may use to place a
    // window.
    call << 10 << 10;
    return bus_.call(call).type() == QDBusMessage::ReplyMessage;
}

}  // namespace prv::test
