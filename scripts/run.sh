#!/usr/bin/env bash
# Builds the program and runs it on a demo mailbox: a private Dovecot on
# loopback with a handful of generated messages, and a settings directory
# whose mailbox points at it. With a display, the tray program starts on the
# demo settings (end it with "Close" in its tray menu); without one, the
# headless checker checks the demo mailbox once. Everything lives under
# build/demo and the demo server is stopped again at the end.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

scripts/deps.sh build

build=${PRV_BUILD_DIR:-$root/build/release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "${PRV_JOBS:-$(nproc)}" --target prvln32 prvln32-check

demo="$root/build/demo"
mkdir -p "$demo"
chmod 700 "$demo"
trap '/usr/bin/python3 scripts/demo/setup_demo.py "$demo/server" --stop >/dev/null 2>&1 || true' EXIT
/usr/bin/python3 scripts/demo/setup_demo.py "$demo/server" --settings "$demo/settings.ini"
"$build/bin/prvln32-check" --import "$demo/settings.ini" "$demo/settings"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo
  echo "Parvolant 32 is in the tray, checking the demo mailbox."
  echo "Click its icon for the headers; choose Close in its menu to end it."
  "$build/bin/prvln32" "$demo/settings"
  exit 0
fi

echo
echo "Checking the demo mailbox:"
echo
status=0
"$build/bin/prvln32-check" "$demo/settings" || status=$?
echo
case $status in
  0) echo "(exit status 0: mail is waiting)" ;;
  1) echo "(exit status 1: no mail)" ;;
  *) echo "(exit status $status)"; exit "$status" ;;
esac
