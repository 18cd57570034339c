'''A StatusNotifierWatcher for python3-dbusmock: the part of a panel that
tray items register with. It reports a host as present, so that programs show
their icon as a StatusNotifierItem, and keeps the list of registered items
for the test that plays the panel.
'''

import dbus

BUS_NAME = 'org.kde.StatusNotifierWatcher'
MAIN_OBJ = '/StatusNotifierWatcher'
MAIN_IFACE = 'org.kde.StatusNotifierWatcher'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'RegisteredStatusNotifierItems': dbus.Array([], signature='s'),
        'IsStatusNotifierHostRegistered': dbus.Boolean(True),
        'ProtocolVersion': dbus.Int32(0),
    }, signature='sv'))
    mock.AddMethods(MAIN_IFACE, [
        # An item names its bus service, or only its object path; then the
        # caller's unique name is the service.
        ('RegisterStatusNotifierItem', 's', '', '''
item = args[0]
items = list(self.Get('org.kde.StatusNotifierWatcher', 'RegisteredStatusNotifierItems'))
if item not in items:
    items.append(item)
    self.Set('org.kde.StatusNotifierWatcher', 'RegisteredStatusNotifierItems', dbus.Array(items, signature='s'))
self.EmitSignal('org.kde.StatusNotifierWatcher', 'StatusNotifierItemRegistered', 's', [item])
'''),
        ('RegisterStatusNotifierHost', 's', '', ''),
    ])
