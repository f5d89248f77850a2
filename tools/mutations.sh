#!/bin/sh
# Applies each one-line breakage ("mutation") to a source file in turn, rebuilds the
# test target that should notice it, runs those tests and reports whether they caught
# it (some test failed). The source is restored after each mutation, whatever happens.
#   tools/mutations.sh [BUILD_DIR]      (default: build; configured with the app)
set -uf
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
export QT_QPA_PLATFORM=offscreen
backup=$(mktemp)
table=$(mktemp)
output=$(mktemp)
current=""
# The restored copy gets a new time stamp, so the next build compiles it again.
restore() { [ -n "$current" ] && cp "$backup" "$root/$current"; current=""; }
trap 'restore; rm -f "$backup" "$table" "$output"' EXIT
trap 'exit 1' INT TERM

# name | file | sed expression (one line changes) | build target | test command (from the build dir)
mutations() {
    cat <<'TABLE'
open Warburg: finite branch real and imaginary swapped|src/core/circuit/element_impedance.cpp|s/return {t \* difference \/ denominator, t \* sum \/ denominator};/return {t * sum \/ denominator, t * difference \/ denominator};/|qv_evaluation_tests|tests/qv_evaluation_tests --gtest_filter=*ElementImpedance*:*FiniteWarburg*
Gerischer: omega^2 becomes 4 omega^2|src/core/circuit/element_impedance.cpp|s/minus = omega \* (omega \/ plus);/minus = 4 * omega * (omega \/ plus);/|qv_evaluation_tests|tests/qv_evaluation_tests --gtest_filter=*ElementImpedance*
LM: step acceptance ratio 1e-4 becomes 1e-2|src/core/fitting/levenberg_marquardt.cpp|s/constexpr double p0001 = 1e-4;/constexpr double p0001 = 1e-2;/|qv_fitting_tests|tests/qv_fitting_tests --gtest_filter=*PublishedProblem*:LevenbergMarquardt.*
Stop no longer reaches the fit|src/app/main_window_fit.cpp|/^void MainWindow::stopFit/,/^}/s/runningFit_->requestStop();//|qv_app_main_window_test|tests/app/qv_app_main_window_test
Add Results To File: amplitude statistic for a parametric fit|src/core/fitting/fit_statistics.cpp|/^double referenceStatistic/,/^}/s/return reduced.parametric;/return reduced.amplitude;/|qv_app_main_window_test|tests/app/qv_app_main_window_test
Open Data File keeps the old fitted spectrum|src/core/files/workspace_load.cpp|/ws.fitted.clear();/d|qv_app_main_window_test|tests/app/qv_app_main_window_test
TABLE
}

mutations >"$table"
# Unbroken, every test command must pass: a command that fails anyway (a wrong path,
# a test already failing) would report every mutation as caught.
while IFS='|' read -r name file expression target command; do
    if ! cmake --build "$build" --target "$target" </dev/null >/dev/null 2>&1 ||
        ! (cd "$build" && $command </dev/null >/dev/null 2>&1); then
        echo "the unbroken source fails: $command" >&2
        exit 1
    fi
done <"$table"
printf '%-62s %s\n' "mutation" "result"
while IFS='|' read -r name file expression target command; do
    cp "$root/$file" "$backup"
    current=$file
    sed -i "$expression" "$root/$file"
    if cmp -s "$backup" "$root/$file"; then
        result="NOT APPLIED (the line was not found)"
    elif ! cmake --build "$build" --target "$target" </dev/null >/dev/null 2>&1; then
        result="caught (does not build)"
    elif (cd "$build" && $command </dev/null >"$output" 2>&1); then
        result="MISSED"
    else
        # The first failing tests, as gtest ("[  FAILED  ] Suite.Test") or QtTest
        # ("FAIL!  : Class::test()") name them.
        failed=$(sed -n 's/^\[  FAILED  \] \([^ ,]*[./][^ ,]*\).*/\1/p; s/^FAIL!  : [^:]*::\([^(]*\)(.*/\1/p' "$output" |
            sort -u | head -3 | tr '\n' ' ')
        result="caught by ${failed:-a crash}"
    fi
    restore
    printf '%-62s %s\n' "$name" "$result"
done <"$table"
