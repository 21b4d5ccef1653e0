#!/usr/bin/env bash
# The installed command's state folder, run against a temporary HOME with a stand-in program
# that notes the folder it was started in: the game starts in $XDG_DATA_HOME/quadrant-rush (or
# ~/.local/share/quadrant-rush), and a ~/.tarnstate of earlier versions is copied there only by
# the run that makes that folder: never over a state, never again after the player deleted the
# state, never into a folder an earlier run made.
# Usage: launcher_state_test.sh packaging/quadrant-rush.in
set -uo pipefail
template=${1:?usage: launcher_state_test.sh quadrant-rush.in}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# The command as installed, naming the stand-in program.
cat >"$root/program" <<'PROGRAM'
#!/bin/sh
pwd >"$STARTED_IN"
PROGRAM
chmod +x "$root/program"
sed "s|@QR_LAUNCHER_PROGRAM@|$root/program|" "$template" >"$root/quadrant-rush"
chmod +x "$root/quadrant-rush"

home=$root/home
folder=$home/.local/share/quadrant-rush
run() { env -u XDG_DATA_HOME HOME="$home" STARTED_IN="$root/started-in" "$@" "$root/quadrant-rush" 2>"$root/err"; }
fresh() { rm -rf "$home"; mkdir -p "$home"; }
state() { cat "$1/.tarnstate" 2>/dev/null || echo "(none)"; }
expect_state() {  # what, folder, wanted state text or "(none)"
  [ "$(state "$2")" = "$3" ] || fail "$1: the state folder holds $(state "$2"), not $3"
}

# The first run makes the folder, starts the game there and copies the older state in.
fresh
printf '7|' >"$home/.tarnstate"
run
[ "$(cat "$root/started-in")" = "$folder" ] || fail "started in $(cat "$root/started-in"), not $folder"
expect_state "first run" "$folder" '7|'
grep -q "copied" "$root/err" || fail "the copy was not reported: $(cat "$root/err")"

# A state the game saved is never replaced by the older one.
printf '9|' >"$folder/.tarnstate"
run
expect_state "a saved state" "$folder" '9|'

# The player deletes the state to reset the scores: the old ones do not come back.
rm "$folder/.tarnstate"
run
expect_state "after the state was deleted" "$folder" '(none)'
[ -s "$root/err" ] && fail "a message for nothing done: $(cat "$root/err")"

# A folder an earlier run made (before any ~/.tarnstate existed) takes no copy later either.
fresh
run
printf '7|' >"$home/.tarnstate"
run
expect_state "a folder made before the older state appeared" "$folder" '(none)'

# XDG_DATA_HOME names the data folder: the copy goes there, once.
fresh
printf '7|' >"$home/.tarnstate"
HOME="$home" XDG_DATA_HOME="$root/xdg" STARTED_IN="$root/started-in" "$root/quadrant-rush" 2>/dev/null
expect_state "under XDG_DATA_HOME" "$root/xdg/quadrant-rush" '7|'
[ -e "$folder" ] && fail "a folder under HOME although XDG_DATA_HOME is set"

[ $fails -eq 0 ] && echo "launcher state checks passed"
exit $((fails > 0))
