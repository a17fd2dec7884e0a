#!/usr/bin/env bash
# Builds and runs every test: installs the test packages when missing, then runs each
# stage's workflow preset of CMakePresets.json (configure, build, test):
#   dev     Debug build: unit tests and end-to-end tests
#   release the optimised client as the run command builds it (-O3 finds warnings that
#           -O0 does not; its workflow configures and builds), and its Debian package:
#           built, checked, installed into a throwaway root and started from its menu entry
#           (tests/package)
#   mingw   Windows cross build: unit tests under wine64 (private prefix in build/mingw)
#   asan    AddressSanitizer + UndefinedBehaviorSanitizer: all tests
#   tsan    ThreadSanitizer: the unit tests
#   fuzz    libFuzzer targets of tests/fuzz, each for a bounded time
# Each stage first checks that no include under src/ runs against the layering
# (scripts/check-layering.sh).
# Usage: scripts/test.sh [STAGE...]   (default: every stage, in that order)
# Every stage runs even when an earlier one failed; the summary at the end gives each
# stage's result and time, and the exit code is nonzero if any stage failed. A stage that
# runs no test fails (the test presets set noTestsAction=error).
# Environment: QUENTESSAL_JOBS sets the parallel jobs (default: the CPU count, at most 8,
# which bounds the memory of the compile jobs).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
root="$PWD"

all_stages=(dev release mingw asan tsan fuzz)
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
    case " ${all_stages[*]} " in
    *" $stage "*) ;;
    *)
        echo "test.sh: unknown stage '$stage' (stages: ${all_stages[*]})" >&2
        exit 2
        ;;
    esac
done

jobs="${QUENTESSAL_JOBS:-$(nproc)}"
if [ -z "${QUENTESSAL_JOBS:-}" ] && [ "$jobs" -gt 8 ]; then jobs=8; fi

bash scripts/install-deps.sh test || exit 1

logs="$root/build/test-logs"
mkdir -p "$logs"

# Whatever happens, leave no wine process of the mingw stage behind.
stop_wine() {
    if [ -d "$root/build/mingw/wineprefix" ]; then
        scripts/wine/prefix.sh stop "$root/build/mingw/wineprefix" || true
    fi
}
trap stop_wine EXIT

# ThreadSanitizer of GCC 12 cannot place its shadow memory when the kernel randomises
# more than 28 bits of mmap addresses; without address randomisation it always can.
tsan_wrapper=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    tsan_wrapper=(setarch "$(uname -m)" -R)
fi

declare -A result detail seconds
now() { date +%s; }

# The workflows' build and test steps take their parallel jobs from the environment.
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs" CTEST_PARALLEL_LEVEL="$jobs"

# step STAGE NAME COMMAND...: runs one step, appending to the stage's log; records the
# time it took in the stage's detail.
step() {
    local stage="$1" name="$2"
    shift 2
    local start
    start="$(now)"
    echo "---- $stage: $name: $*"
    "$@" </dev/null 2>&1 | tee -a "$logs/$stage.log"
    local rc=${PIPESTATUS[0]}
    detail[$stage]+="${detail[$stage]:+, }$name $(($(now) - start)) s"
    if [ "$rc" -ne 0 ]; then
        result[$stage]="FAILED ($name$(failed_step "$stage"), exit $rc)"
        return 1
    fi
}

# failed_step STAGE: ": <step>" of the workflow step its log shows last (the one that
# failed), from the lines cmake --workflow prints before each step.
failed_step() {
    local last
    last=$(grep -oE '^Executing workflow step [0-9]+ of [0-9]+: [a-z]+ preset' "$logs/$1.log" |
        tail -n1 | sed -E 's/.*: ([a-z]+) preset/\1/')
    [ -n "$last" ] && echo ": $last"
}

run_stage() {
    local stage="$1"
    local start
    start="$(now)"
    : >"$logs/$stage.log"
    detail[$stage]=""
    echo "==== $stage ===="
    if [ "$stage" = fuzz ] && ! compgen -G "tests/fuzz/*_fuzz.cpp" >/dev/null; then
        result[$stage]="skipped (no tests/fuzz/*_fuzz.cpp yet)"
        seconds[$stage]=0
        return
    fi
    local workflow=(cmake --workflow --preset "$stage")
    [ "$stage" = tsan ] && workflow=("${tsan_wrapper[@]}" "${workflow[@]}")
    result[$stage]="passed"
    # First, in a second: no include runs against the layering (scripts/check-layering.sh).
    if step "$stage" layering bash scripts/check-layering.sh &&
        step "$stage" workflow "${workflow[@]}" && [ "$stage" = release ]; then
        step "$stage" package bash tests/package/deb_package_test.sh "build/$stage"
    fi
    seconds[$stage]=$(($(now) - start))
}

total_start="$(now)"
for stage in "${stages[@]}"; do
    run_stage "$stage"
done
stop_wine
trap - EXIT

failed=0
echo
echo "==== QuenTessal test summary ($(nproc) CPUs, -j$jobs; logs in build/test-logs/) ===="
for stage in "${stages[@]}"; do
    printf '%-6s %-44s %5s s   %s\n' "$stage" "${result[$stage]}" "${seconds[$stage]}" \
        "${detail[$stage]}"
    case "${result[$stage]}" in FAILED*) failed=1 ;; esac
done
printf '%-6s %-44s %5s s\n' total "" "$(($(now) - total_start))"
if [ "$failed" -ne 0 ]; then
    echo "Some stages FAILED."
    exit 1
fi
echo "All stages passed."
