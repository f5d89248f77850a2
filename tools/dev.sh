#!/usr/bin/env bash
# Set-up, build and run or test Quorvane on a Debian 12 machine (as root or with sudo).
#   tools/dev.sh run    install what is missing, build, start the program
#   tools/dev.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev libqcustomplot-dev
          libjpeg-dev libopenblas-dev qt6-qpa-plugins fonts-dejavu-core xvfb xauth clang-format)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j"$(nproc)"
}

# Every C++ file of ours follows .clang-format; the check names each file that does not.
check_format() {
    find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror
}

install_missing
[ "${1:-run}" = test ] && check_format
build
case "${1:-run}" in
    run)
        if [ -x build/src/app/quorvane ]; then
            if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
                exec xvfb-run -a build/src/app/quorvane examples/randles_cpe_warburg.txt
            fi
            exec build/src/app/quorvane examples/randles_cpe_warburg.txt
        fi
        echo "Simulating R1 + (CPE1 || (R2 + W1)) from 0.01 Hz to 100 kHz:"
        exec build/src/cli/quorv simulate --circuit "R*0-P-1-1*1-R-2-2*2-W-1-3*" \
            --values 20,200,150,2e-5,0.85 --from 0.01 --to 100000 --points 36
        ;;
    test)
        cd build
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
        ;;
    *)
        echo "usage: tools/dev.sh run|test" >&2
        exit 2
        ;;
esac
