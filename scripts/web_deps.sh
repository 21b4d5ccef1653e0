#!/usr/bin/env bash
# Installs what the browser build and its tests need from Debian: emscripten, chromium (driven
# headless by the browser suite) and nodejs. npm comes with the nodejs of some machines and
# conflicts with Debian's npm package there, so npm is installed only where it is missing. With
# --tests it also installs the suite's npm packages, exactly as package-lock.json pins them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(emscripten chromium)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--tests" ] && [ ! -d "$top/tests/web/node_modules/playwright-core" ]; then
  # playwright-core drives Debian's /usr/bin/chromium: it never downloads a browser of its own.
  ( cd "$top/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund )
fi
