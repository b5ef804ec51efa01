#!/usr/bin/env bash
# Installs what IR Calidra needs, builds it, and then either starts the viewer
# ("run", Qt 5), runs the whole test suite three times ("test": Qt 5 Release
# in build/, Qt 5 with ASan and UBSan in build-asan/, Qt 6 Release in build-qt6/),
# or runs the benchmarks ("bench").
# Safe to run again: installed packages are skipped and builds are incremental.
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
run | test | bench) ;;
*)
    echo "usage: bash setup.sh run|test|bench" >&2
    exit 2
    ;;
esac

# Qt 6: CMake files (Test included), moc and rcc, and the GUI library that
# carries the JPEG, offscreen and xcb plugins. fonts-wqy-zenhei: a CJK font
# whose degree signs (U+2103, U+2109) draw; the Micro Hei glyphs of both are
# blank.
packages=(cmake g++ make pkg-config qtbase5-dev qtbase5-dev-tools fonts-wqy-microhei
    fonts-wqy-zenhei libtiff-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick
    desktop-file-utils clang libclang-rt-14-dev qt6-base-dev qt6-base-dev-tools libqt6gui6
    libqt6test6)
# Only the benchmarks use these: the Python yardstick of bench/batch.
bench_packages=(python3-numpy python3-pil)
if [ "$mode" = bench ]; then
    packages+=("${bench_packages[@]}")
fi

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
    build build -DCMAKE_BUILD_TYPE=Release -DCALIDRA_QT_MAJOR=5
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): writing a sample file and printing its calidra-cli info instead."
        ./build/calidra-cli sample -o build/sample.jpg
        exec ./build/calidra-cli info build/sample.jpg
    fi
    exec ./build/calidra
fi

export QT_QPA_PLATFORM=offscreen
if [ "$mode" = bench ]; then
    bench/run
    exec bench/batch
fi
suite() { # label, dir, extra cmake arguments...: builds and runs the suite, with timings
    local label=$1 dir=$2
    shift 2
    local start=$SECONDS
    build "$dir" "$@"
    local built=$SECONDS
    echo "== Test suite, $label =="
    (cd "$dir" && ctest --output-on-failure -j"$jobs") || exit 1
    echo "== $label: built in $((built - start)) s, tested in $((SECONDS - built)) s =="
}
suite "Qt 5 Release" build -DCMAKE_BUILD_TYPE=Release -DCALIDRA_QT_MAJOR=5
suite "Qt 5 AddressSanitizer + UndefinedBehaviorSanitizer" build-asan \
    -DCMAKE_BUILD_TYPE=Debug -DCALIDRA_SANITIZE=ON -DCALIDRA_QT_MAJOR=5
# The Qt 6 end-to-end test compares its window with the Qt 5 viewer's.
suite "Qt 6 Release" build-qt6 -DCMAKE_BUILD_TYPE=Release -DCALIDRA_QT_MAJOR=6 \
    -DCALIDRA_REFERENCE_APP="$PWD/build/calidra"
# The fuzz targets and the code they exercise, nothing else, built with clang.
start=$SECONDS
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCALIDRA_FUZZ=ON -DCALIDRA_BUILD_TESTS=OFF -DCALIDRA_QT_MAJOR=5 >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_all
built=$SECONDS
echo "== Fuzz targets, short runs from the seed corpus =="
(cd build-fuzz && ctest --output-on-failure -j"$jobs") || exit 1
echo "== Fuzz targets: built in $((built - start)) s, run in $((SECONDS - built)) s =="
