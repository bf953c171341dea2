#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
# Runs apt-get only when something is missing.
set -euo pipefail
PACOTES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-webengine-dev qt6-pdf-dev libgl1-mesa-dev libxkbcommon-dev
  libssl-dev libzip-dev
  firebird3.0-server firebird-dev libfbclient2 firebird3.0-utils
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool fonts-dejavu-core
  libxml2-dev libxmlsec1-dev xmlsec1 libcurl4-openssl-dev libqrencode-dev zbar-tools ghostscript
  libzint-dev poppler-utils libxlsxwriter-dev
  libmariadb-dev mariadb-server openssl libcups2-dev cups-client cups-daemon libpcre2-dev
  fonts-font-awesome python3-fonttools qt6-multimedia-dev qt6-translations-l10n
  # Opened by name at their first use, not linked: the program needs them at run time all the same.
  libcurl4 libmariadb3 libcups2 libqrencode4 libzint2.11
)
faltam=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
  echo "Instalando: ${faltam[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${faltam[@]}"
fi
