#!/usr/bin/env bash
# The Windows pass of the test script, after the Debian passes: builds the Windows dependencies
# (once; kept in build-windows/deps/), the game, its unit suites, the zip and the installer
# (scripts/windows.sh --tests); runs the suites under Wine through CTest; unzips the zip and plays
# the keyboard, focus and restart journeys on that program under Wine in Xvfb; then installs,
# plays and uninstalls the installer's copy. Prints how long the pass took.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out="$top/build-windows"
started=$(date +%s)
jobs=$(nproc 2>/dev/null || echo 2)

bash "$top/scripts/windows.sh" --tests
version=$(sed -n 's/^project(QuadrantRush VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")

export WINEDEBUG=-all
export WINEPREFIX="$out/wineprefix"
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
# One prefix for the suites and the journeys, made before the first of them. Without a window
# manager, Wine's windows take the focus an X focus change gives them only when Wine is told not
# to wait for a manager's WM_TAKE_FOCUS (the journeys move the focus with xdotool).
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v UseTakeFocus /t REG_SZ /d N /f >/dev/null
# The prefix's Wine server and desktop process, started above without a display, live on for a
# few seconds; a program started under Xvfb before they end joins that display-less desktop, its
# window library fails to start and no window appears. So every phase begins with no Wine
# process left over from the one before.
/usr/lib/wine/wineserver -w

run_ctest() {
  local rc=0
  xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" ctest --test-dir "$1" --output-on-failure "${@:2}" || rc=$?
  /usr/lib/wine/wineserver -w
  return $rc
}

status=0
echo "== windows: unit suites under Wine =="
run_ctest "$out/game" -L windows -j "$jobs" --repeat until-pass:2 || status=1

echo "== windows: journeys on the unzipped program =="
rm -rf "$out/unzipped"
mkdir -p "$out/unzipped"
unzip -q "$out/quadrant-rush-$version-win64.zip" -d "$out/unzipped"
program_dir="$out/unzipped/quadrant-rush-$version"
QR_E2E_PROGRAM="$top/scripts/wine-run.sh $program_dir $program_dir/quadrant-rush.exe" \
  run_ctest "$top/build" -L e2e --repeat until-pass:2 \
  -R 'KeyboardJourney.PlaysANormalGame|WindowJourney.LosingTheFocus|RestartJourney.SecondStart' || status=1

echo "== windows: the installer =="
QR_E2E_WINDOWS_SETUP="$out/quadrant-rush-$version-setup.exe" \
  run_ctest "$top/build" -L e2e -R WindowsSetupJourney --repeat until-pass:2 || status=1

echo "== windows: the pass took $(($(date +%s) - started)) s =="
exit $status
