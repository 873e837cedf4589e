#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for the given seconds each, starting from the seed
# corpus in fuzz/seeds/<target> and a working corpus kept in <build>/corpus/<target>.
# Prints one line per target (executions, speed, coverage) and fails if any target found
# a fault; the input that shows it is left in <build>/artifacts/.
#     fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?build dir}
seconds=${2:?seconds per target}
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(saved_klondike saved_spider saved_freecell undo_text script property_list
           skeleton_json skeleton_atlas settings_store statistics)
fi

export LUMORRA_ASSETS="${LUMORRA_ASSETS:-$PWD/$build/assets}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
mkdir -p "$build/artifacts" "$build/logs"
status=0
printf '%-16s %12s %10s %8s %s\n' target executions exec/s cov result
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  extra=()
  dict="fuzz/dict/$t.dict"
  case $t in saved_*) dict=fuzz/dict/saved_game.dict ;; esac
  [ -f "$dict" ] && extra+=("-dict=$dict")
  log="$build/logs/$t.log"
  "$build/fuzz/fuzz_$t" "$corpus" "fuzz/seeds/$t" -max_total_time="$seconds" \
    -print_final_stats=1 -rss_limit_mb=2048 -timeout=25 \
    -artifact_prefix="$build/artifacts/$t-" "${extra[@]}" >"$log" 2>&1
  rc=$?
  execs=$(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -a -o '[0-9]*$')
  speed=$(grep -a -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -1 | grep -a -o '[0-9]*$')
  cov=$(grep -a -o 'cov: [0-9]*' "$log" | tail -1 | grep -a -o '[0-9]*$')
  result=ok
  if [ $rc -ne 0 ]; then
    result="FAULT (see $log)"
    status=1
  fi
  printf '%-16s %12s %10s %8s %s\n' "$t" "${execs:-?}" "${speed:-?}" "${cov:-?}" "$result"
done
if [ $status -ne 0 ]; then
  for t in "${targets[@]}"; do
    if grep -a -q -E 'ERROR: |runtime error|table fault|==ABORTING|deadly signal' "$build/logs/$t.log"; then
      echo "----- $t"
      grep -a -E -A25 'ERROR: |runtime error|table fault|deadly signal' "$build/logs/$t.log" | head -60
    fi
  done
fi
exit $status
