#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# As root: one apt-get update, then one apt-get install of what is missing. When another package
# manager holds apt's or dpkg's locks (a fresh desktop runs its automatic updates at boot), it
# waits for them, up to 10 minutes, saying so once on standard error, instead of failing.
# Otherwise: prints the exact command to run and fails.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  libglfw3-dev libgl-dev libgles-dev libgl1-mesa-dri libx11-dev
  libopenal-dev
  libstb-dev libvorbis-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libgc-dev libsdl2-dev curl
  xvfb xauth xdotool openbox wmctrl desktop-file-utils x11-xserver-utils
  clang-14 libclang-rt-14-dev
  dpkg-dev lintian appstream groff-base gzip
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

# The locks apt and dpkg take, and how long to wait for another program to let go of them.
LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
LOCK_PATIENCE=600
LOCK_POLL=2
deadline=$((SECONDS + LOCK_PATIENCE))
said=

# The first of the locks some process holds now (apt and dpkg lock with fcntl, so the kernel's
# list of record locks names the file by device and inode), or nothing.
held_lock() {
  local lock dev ino key
  for lock in "${LOCKS[@]}"; do
    [ -e "$lock" ] || continue
    dev=$(stat -c %d "$lock") && ino=$(stat -c %i "$lock") || continue
    key=$(printf '%02x:%02x:%d' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$ino")
    if grep -q " $key " /proc/locks 2>/dev/null; then
      echo "$lock"
      return 0
    fi
  done
  return 1
}

# Waits until no lock is held, saying so once; fails once the patience has run out.
wait_for_locks() {
  local lock
  while lock=$(held_lock); do
    if [ -z "$said" ]; then
      echo "deps.sh: another package manager holds $lock; waiting for it (up to $((LOCK_PATIENCE / 60)) minutes)" >&2
      said=1
    fi
    if [ $SECONDS -ge $deadline ]; then
      echo "deps.sh: $lock is still held after $((LOCK_PATIENCE / 60)) minutes; try again once the other package manager has finished" >&2
      return 1
    fi
    sleep $LOCK_POLL
  done
}

# apt-get, run once the locks are free. A lock taken again between the wait and apt-get's own
# start is waited for by apt-get itself (the dpkg locks, for the time left) or by trying again
# (the package lists' lock, which apt-get update does not wait for).
patient_apt_get() {
  local status
  while :; do
    wait_for_locks || return 1
    status=0
    apt-get -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) "$@" || status=$?
    [ $status -eq 0 ] && return 0
    held_lock >/dev/null && [ $SECONDS -lt $deadline ] || return $status
  done
}

export DEBIAN_FRONTEND=noninteractive
patient_apt_get update
patient_apt_get install -y --no-install-recommends "${missing[@]}"
