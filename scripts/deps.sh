#!/usr/bin/env bash
# Makes sure the Debian packages that building, running and testing need are
# installed. As root it installs what is missing with apt-get; as another user
# it prints the apt-get line to run and fails.
#
#   scripts/deps.sh build   what the programs need to build and run
#   scripts/deps.sh test    that, plus the test servers and fuzzing tools
#   scripts/deps.sh bench   the build packages, plus the other POP3 client that
#                           bench/speed_benchmark.py measures beside ours and
#                           openssl for its TLS rows
set -euo pipefail

build_packages=(
  cmake ninja-build g++ pkg-config
  libssl-dev qt6-base-dev libxkbcommon-dev libgl-dev libxcb1-dev zlib1g-dev libsecret-1-dev
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  dovecot-pop3d dovecot-imapd python3 xdg-utils
)
test_packages=(
  "${build_packages[@]}"
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev
  python3-aiosmtpd mscompress tinyproxy-bin openssl
  dbus-daemon python3-dbusmock
  # the sign-in tests: a real Secret Service on a private session bus, and
  # Dovecot's submission service for OAuth 2.0 log-ins to SMTP
  gnome-keyring dovecot-submissiond
  # the desktop tests: a display, tray hosts, a notification daemon; the package checks
  # (dpkg-shlibdeps finds the package's Depends when it is built)
  xvfb dbus-bin trayer xdotool x11-utils openbox dunst lintian desktop-file-utils man-db dpkg-dev
)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  bench) wanted=("${build_packages[@]}" mpop openssl) ;;
  *) echo "usage: $0 build|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing. Install them, then run this again:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
