#!/usr/bin/env bash
# Installs what IR Calidra needs, builds it, and then either starts the viewer
# ("run") or runs the whole test suite in a normal and a sanitizer build ("test").
# Safe to run again: installed packages are skipped and builds are incremental.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
run | test) ;;
*)
    echo "usage: bash setup.sh run|test" >&2
    exit 2
    ;;
esac

# fonts-wqy-zenhei: a CJK font whose degree signs (U+2103, U+2109) draw; the
# Micro Hei glyphs of both are blank.
packages=(cmake g++ make pkg-config qtbase5-dev qtbase5-dev-tools fonts-wqy-microhei
    fonts-wqy-zenhei libbenchmark-dev xvfb xdotool x11-utils imagemagick desktop-file-utils)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)

build() { # dir, extra cmake arguments...
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

if [ "$mode" = run ]; then
    build build -DCMAKE_BUILD_TYPE=Release
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): writing a sample file and printing its calidra-cli info instead."
        ./build/calidra-cli sample -o build/sample.jpg
        exec ./build/calidra-cli info build/sample.jpg
    fi
    exec ./build/calidra
fi

export QT_QPA_PLATFORM=offscreen
build build -DCMAKE_BUILD_TYPE=Release
build build-asan -DCMAKE_BUILD_TYPE=Debug -DCALIDRA_SANITIZE=ON
echo "== Test suite, normal build =="
(cd build && ctest --output-on-failure -j"$jobs") || exit 1
echo "== Test suite, AddressSanitizer + UndefinedBehaviorSanitizer build =="
cd build-asan && ctest --output-on-failure -j"$jobs"
