#!/usr/bin/env bash
# scripts/deps.sh while another package manager holds a lock: it says so once on standard error,
# waits until the lock is let go, and then runs apt-get (a stand-in here, so nothing is fetched
# or installed) with apt's own lock timeout. The locks held are the real ones, taken the way apt
# and dpkg take them (fcntl record locks), so this runs only as root; it exits 77 (skipped)
# otherwise.
# Usage: deps_lock_test.sh scripts/deps.sh
set -uo pipefail
deps=${1:?usage: deps_lock_test.sh deps.sh}
[ "$(id -u)" -eq 0 ] || { echo "not root: the package locks cannot be taken"; exit 77; }
root=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; rm -rf "$root"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
HOLD_SECONDS=5

# Takes a write lock on each file named, as apt and dpkg do (fcntl, the whole file), says "held"
# and keeps them for the given seconds; fails at once when another process holds one.
cat >"$root/lock.pl" <<'PERL'
use Fcntl;
my $seconds = shift @ARGV;
my @files;
for my $path (@ARGV) {
  open(my $f, "+<", $path) or die "$path: $!";
  my $lock = pack("s s x4 q q l x4", F_WRLCK, 0, 0, 0, 0);  # struct flock
  fcntl($f, F_SETLK, $lock) or exit 1;
  push @files, $f;
}
$| = 1;
print "held\n";
sleep $seconds;
PERL

# Stand-ins: one package reads as missing, and apt-get notes its arguments and whether it could
# have taken the locks held in this case.
: >"$root/locks"
mkdir -p "$root/bin"
cat >"$root/bin/dpkg-query" <<'STUB'
#!/bin/sh
for a in "$@"; do [ "$a" = xdotool ] && exit 1; done
exec /usr/bin/dpkg-query "$@"
STUB
cat >"$root/bin/apt-get" <<STUB
#!/bin/sh
echo "\$@" >>"$root/apt-get.log"
perl "$root/lock.pl" 0 \$(cat "$root/locks") >/dev/null || echo "run while the lock was held" >>"$root/apt-get.log"
exit 0
STUB
chmod +x "$root/bin/dpkg-query" "$root/bin/apt-get"

# Holds the locks named for HOLD_SECONDS in the background, once they are held.
hold() {
  echo "$@" >"$root/locks"
  perl "$root/lock.pl" "$HOLD_SECONDS" "$@" >"$root/held" &
  holder=$!
  for _ in $(seq 50); do [ -s "$root/held" ] && return 0; sleep 0.1; done
  return 1
}

for locks in "/var/lib/dpkg/lock-frontend" "/var/lib/apt/lists/lock"; do
  rm -f "$root/apt-get.log" "$root/held"
  for lock in $locks; do mkdir -p "$(dirname "$lock")"; [ -e "$lock" ] || : >"$lock"; done
  hold $locks || { fail "could not hold $locks"; continue; }
  PATH="$root/bin:$PATH" bash "$deps" >"$root/out" 2>"$root/err"
  status=$?
  wait "$holder" 2>/dev/null
  holder=
  [ $status -eq 0 ] || fail "$locks held: deps.sh failed ($status): $(cat "$root/err")"
  [ "$(grep -c 'waiting' "$root/err")" -eq 1 ] || fail "$locks held: not said once: $(cat "$root/err")"
  grep -q "$locks" "$root/err" || fail "$locks held: the lock is not named: $(cat "$root/err")"
  grep -q "while the lock was held" "$root/apt-get.log" && fail "$locks held: apt-get ran before the lock was let go"
  grep -q '^-o DPkg::Lock::Timeout=[0-9]* update$' "$root/apt-get.log" || fail "no update: $(cat "$root/apt-get.log")"
  grep -q '^-o DPkg::Lock::Timeout=[0-9]* install -y --no-install-recommends xdotool$' "$root/apt-get.log" ||
    fail "no install of the missing package: $(cat "$root/apt-get.log")"
done

# Nothing held: no word of waiting.
rm -f "$root/apt-get.log"
PATH="$root/bin:$PATH" bash "$deps" >"$root/out" 2>"$root/err" || fail "deps.sh failed with no lock held"
[ -s "$root/err" ] && fail "a message with no lock held: $(cat "$root/err")"

[ $fails -eq 0 ] && echo "deps.sh lock checks passed"
exit $((fails > 0))
