#!/usr/bin/env bash
# Start-up time: tarrow-gui on the virtual board up to its first shown main window, beside a bare
# Qt program that shows an empty QMainWindow, both offscreen, measured in one run with hyperfine
# (installed if missing). Usage: bench/startup.sh [build-dir]   (default: build-release)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build-release}
command -v hyperfine >/dev/null || { sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo; $sudo apt-get install -y -qq hyperfine >/dev/null; }
if [ ! -x "$build/tarrow-gui" ] || [ ! -x "$build/bench/bare_window" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target tarrow-gui bare_window
fi
export QT_QPA_PLATFORM=offscreen
hyperfine --warmup 3 --runs 30 -N --export-markdown /tmp/tarrow-startup.md \
  "$build/bench/bare_window" \
  "$build/tarrow-gui --virtual-board --quit-when-shown"
cat /tmp/tarrow-startup.md
