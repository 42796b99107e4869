#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, only those
# that are missing. Run as root (or with sudo available). With --paraview it
# also installs ParaView and its Python module, which the Tecplot reading
# test uses (over 1 GB with their dependencies, so not by default).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev
  libhdf5-dev zlib1g-dev libaec-dev libgctp-dev
  hdf5-tools python3-h5py python3-numpy python3-matplotlib proj-bin
)
if [ "${1:-}" = "--paraview" ]; then
  packages+=(paraview python3-paraview)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
