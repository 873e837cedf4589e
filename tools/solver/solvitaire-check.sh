#!/usr/bin/env bash
# Textbook Klondike (three cards turned, unlimited passes) on the game's "Random Deal"
# layouts, seeds FIRST..LAST, by our solver and by Solvitaire (Blake and Gent's public
# solver, `--type klondike`), JOBS deals at a time. Solvitaire is not part of this tree:
# build it elsewhere and give its program. Prints the table of verdicts; fails when one says
# won and the other lost (a false "lost" on one side).
#   tools/solver/solvitaire-check.sh BUILD_DIR SOLVITAIRE JOBS FIRST LAST [OUR_SECONDS] [ITS_SECONDS]
set -euo pipefail
build=$1 solvitaire=$2 jobs=$3 first=$4 last=$5 ours=${6:-1} theirs=${7:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export build solvitaire work ours theirs
one() {
  local seed=$1 mine its
  mine=$("$build/tools/solver/lumorra-solve" --game klondike-textbook --deal random --seed "$seed" \
    --nodes 1000000000 --seconds "$ours" --solvitaire-deal "$work/$seed.json" |
    sed -n 's/.*"result":"\([a-z]*\)".*/\1/p')
  its=$("$solvitaire" --type klondike --timeout $((theirs * 1000)) --classify "$work/$seed.json" 2>/dev/null |
    tail -1 | awk -F', ' '{print $NF}')
  echo "$seed $mine $its"
}
export -f one
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'one {}' | sort -n >"$work/all"
echo "seeds $first-$last; ours ${ours} s a deal, Solvitaire ${theirs} s a deal"
echo "| ours \\ Solvitaire | solved | unsolvable | timed out |"
echo "|---|---:|---:|---:|"
for m in won lost unknown; do
  printf '| %s |' "$m"
  for t in solved unsolvable; do
    printf ' %d |' "$(awk -v m="$m" -v t="$t" '$2 == m && $3 == t' "$work/all" | wc -l)"
  done
  printf ' %d |\n' "$(awk -v m="$m" '$2 == m && $3 != "solved" && $3 != "unsolvable"' "$work/all" | wc -l)"
done
bad=$(awk '($2 == "won" && $3 == "unsolvable") || ($2 == "lost" && $3 == "solved") {print $1}' "$work/all" | paste -sd, -)
if [ -n "$bad" ]; then
  echo "solvitaire-check: DISAGREEMENT on seeds $bad" >&2
  exit 1
fi
echo "solvitaire-check: no disagreement"
