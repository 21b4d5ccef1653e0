#!/usr/bin/env bash
# Runs a Windows program under Wine (64-bit only) for the cross-built tests:
#   wine-run.sh <folder of DLLs> <program.exe> [arguments...]
# Wine's own hints are silenced, the prefix is build-windows/wineprefix unless WINEPREFIX is set
# (made on first use), and the program's exit status is passed on.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dlls=$1
shift
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$top/build-windows/wineprefix}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine shows the Unix root as drive Z:.
export WINEPATH="Z:${dlls//\//\\}"
exec /usr/lib/wine/wine64 "$@"
