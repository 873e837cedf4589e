#!/usr/bin/env bash
# make solver-check: the classic FreeCell deals FIRST..LAST (default 1..32000) solved by our
# textbook FreeCell search (lumorra-solve-anchor) and by Debian's fc-solve
# (freecell-solver-bin, `-l as`), side by side with the same number of workers. Fails when
# the two disagree on any deal, or when either leaves one undecided.
#   tools/solver/solver-check.sh BUILD_DIR JOBS [FIRST LAST]
set -euo pipefail
build=$1 jobs=$2 first=${3:-1} last=${4:-32000}
export FREECELL_SOLVER_QUIET=1
command -v freecell-solver-range-parallel-solve >/dev/null ||
  { echo "solver-check: fc-solve is missing (tools/install-deps.sh --solver-check)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fc-solve: the range cut in JOBS pieces, one process each.
began=$(date +%s.%N)
size=$(( (last - first + jobs) / jobs ))
for ((j = 0; j < jobs; ++j)); do
  a=$(( first + j * size )) b=$(( first + (j + 1) * size - 1 ))
  (( b > last )) && b=$last
  (( a > last )) && break
  freecell-solver-range-parallel-solve "$a" "$b" 1000000 -l as >"$work/fc.$j" 2>&1 &
done
wait
fc_seconds=$(awk -v a="$began" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
fc_lost=$(cat "$work"/fc.* | sed -n 's/^Unsolved Board No\. \([0-9]*\).*/\1/p' | sort -n | paste -sd, -)
fc_undecided=$(cat "$work"/fc.* | sed -n 's/^Intractable Board No\. \([0-9]*\).*/\1/p' | sort -n | paste -sd, -)

began=$(date +%s.%N)
"$build/tools/solver/lumorra-solve-anchor" "$first" "$last" --jobs "$jobs" >"$work/ours" || true
ours_seconds=$(awk -v a="$began" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
field() { sed -n "s/.*\"$1\":\[\([0-9,]*\)\].*/\1/p" "$work/ours"; }
ours_lost=$(field lost) ours_unknown=$(field unknown) ours_bad=$(field badReplay)

printf 'deals %d-%d, %d workers\n' "$first" "$last" "$jobs"
printf '  fc-solve -l as:  lost [%s], undecided [%s], %.1f s\n' "$fc_lost" "$fc_undecided" "$fc_seconds"
printf '  lumorra:         lost [%s], unknown [%s], refused lines [%s], %.1f s (%.2fx)\n' \
  "$ours_lost" "$ours_unknown" "$ours_bad" "$ours_seconds" \
  "$(awk -v a="$ours_seconds" -v b="$fc_seconds" 'BEGIN { print a / b }')"
if [ "$fc_lost" != "$ours_lost" ] || [ -n "$fc_undecided$ours_unknown$ours_bad" ]; then
  echo "solver-check: DISAGREEMENT" >&2
  exit 1
fi
echo "solver-check: agreed on every deal"
