#!/usr/bin/env bash
# Builds and runs every benchmark of tests/bench, then prints one table: benchmark, what it
# measures, the value, the goal, and whether the goal is met.
#   scripts/bench.sh [quick|full] [BENCHMARK...]
#   quick (default)  fewer repetitions: a few minutes in all
#   full             the benchmarks' own counts (the soak's 1000 cycles alone take ~50 min)
# Benchmarks: skin-paint key-mask net view-startup startup game-window soak (default: all, in
# that order).
# It builds the `bench` preset (build/bench: optimised, the demo hosts on ports of its own),
# runs the display benchmarks each on a private X server (tests/e2e/lib/with_xvfb.sh) and
# keeps every benchmark's output in build/bench/bench-logs/. Timings are not a pass or fail:
# the exit code is nonzero only when a benchmark could not run or printed no goal.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
root="$PWD"

mode=quick
if [[ ${1:-} == quick || ${1:-} == full ]]; then
    mode="$1"
    shift
fi
all_benchmarks=(skin-paint key-mask net view-startup startup game-window soak)
benchmarks=("$@")
[[ ${#benchmarks[@]} -eq 0 ]] && benchmarks=("${all_benchmarks[@]}")
for name in "${benchmarks[@]}"; do
    case " ${all_benchmarks[*]} " in
    *" $name "*) ;;
    *)
        echo "bench.sh: unknown benchmark '$name' (benchmarks: ${all_benchmarks[*]})" >&2
        exit 2
        ;;
    esac
done

bash scripts/install-deps.sh test || exit 1
jobs="${QUENTESSAL_JOBS:-$(nproc)}"
if [[ -z ${QUENTESSAL_JOBS:-} && $jobs -gt 8 ]]; then jobs=8; fi
cmake --preset bench >/dev/null || exit 1
cmake --build --preset bench -j"$jobs" || exit 1

bin="$root/build/bench"
xvfb=("$root/tests/e2e/lib/with_xvfb.sh" --)
# command_of NAME: the command line of one benchmark in this mode, into `command`.
command_of() {
    local quick=0
    [[ $mode == quick ]] && quick=1
    case "$1" in
    skin-paint) command=("$bin/tests/bench/quentessal-skin-paint-bench" --runs $((quick ? 50 : 200))) ;;
    key-mask) command=("$bin/tests/bench/quentessal-key-mask-bench" --runs $((quick ? 10 : 20))) ;;
    net)
        command=("$bin/tests/bench/quentessal-net-bench")
        ((quick)) && command+=(--size-mb 64 --runs 1)
        ;;
    view-startup) command=("${xvfb[@]}" "$bin/tests/bench/quentessal-view-startup-bench" $((quick ? 3 : 11))) ;;
    startup) command=("${xvfb[@]}" "$bin/tests/bench/quentessal-startup-bench" $((quick ? 3 : 11))) ;;
    game-window) command=("${xvfb[@]}" "$bin/tests/bench/quentessal-game-window-bench" $((quick ? 9 : 15))) ;;
    soak)
        command=("${xvfb[@]}" "$root/tests/bench/soak/game_cycle_soak.sh"
            "$bin/src/platform/gtk/quentessal" "$bin/tools/demo-platform/quentessal-demo-platform"
            $((quick ? 40 : 1000)))
        ;;
    esac
}

logs="$bin/bench-logs"
mkdir -p "$logs"
# A goal line of tests/bench/bench_goal.h: "  <what>  <value><unit>  goal <op> <goal><unit>  met".
goal_line='^[[:space:]]*(.*[^[:space:]])[[:space:]]+(-?[0-9.]+)([^[:space:]0-9.]*)[[:space:]]+goal[[:space:]]+(<=|>=|<)[[:space:]]+(-?[0-9.]+)([^[:space:]0-9.]*)[[:space:]]+(met|NOT met)[[:space:]]*$'
rows=()
failed=0
load_start=$(cut -d' ' -f1 /proc/loadavg)
for name in "${benchmarks[@]}"; do
    command_of "$name"
    log="$logs/$name.log"
    echo "== $name ($mode): ${command[*]}"
    "${command[@]}" 2>&1 | tee "$log"
    status=${PIPESTATUS[0]}
    found=0
    while IFS= read -r line; do
        if [[ $line =~ $goal_line ]]; then
            m=("${BASH_REMATCH[@]}")
            rows+=("$name"$'\t'"${m[1]}"$'\t'"${m[2]}${m[3]}"$'\t'"${m[4]} ${m[5]}${m[6]}"$'\t'"${m[7]}")
            found=1
        fi
    done <"$log"
    if [[ $status -ne 0 || $found -eq 0 ]]; then
        rows+=("$name"$'\t'"did not finish (exit $status): ${log#"$root/"}"$'\t'"-"$'\t'"-"$'\t'"FAILED")
        failed=1
    fi
done

echo
echo "Benchmarks ($mode), machine load (1-min) at start $load_start, at end $(cut -d' ' -f1 /proc/loadavg):"
printf '%-13s %-52s %12s %12s  %s\n' benchmark measure value goal result
for row in "${rows[@]}"; do
    IFS=$'\t' read -r name what value goal result <<<"$row"
    printf '%-13s %-52s %12s %12s  %s\n' "$name" "$what" "$value" "$goal" "$result"
done
exit $failed
