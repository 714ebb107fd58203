#!/usr/bin/env bash
# `quorvex-cli unpack` of a container without a key option (the tool finds which of the program's keys opens it)
# against the same unpack with the key named (--key-of): CPU time (user + system) of the whole process, the two run
# in turns, medians and their ratio. The container (about 24 MB of text and noise, compressed) is enciphered with
# the case key, the last of the program's keys in the order the tool knows them.
# Usage: bench/unpack_key.sh BUILD_DIR [RUNS] [OTHER_CLI]
#   BUILD_DIR holds program/quorvex-cli; OTHER_CLI, when given, is another build's quorvex-cli measured the same
#   way in the same turns (the figure before a change).
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [RUNS] [OTHER_CLI]}
runs=${2:-9}
other=${3:-}
cli="$build/program/quorvex-cli"
[[ -x $cli ]] || { echo "missing: $cli" >&2; exit 1; }
[[ -z $other || -x $other ]] || { echo "missing: $other" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
# Text that compresses as a case's does, and a stretch of noise as photographs are.
for i in $(seq 1 40000); do
    echo "Строка $i: рыночная стоимость КТС ВАЗ 2107, пробег $((i * 7)) км, коэффициент 0.$((i % 97))"
done | iconv -f UTF-8 -t CP1251 >"$work/in/BigStr"
head -c $((16 * 1024 * 1024)) /dev/urandom >"$work/in/Photos"
"$cli" pack "$work/in" "$work/case.dat" --key-of case

# CPU seconds (user + system) of one run.
cpu() {
    local TIMEFORMAT='%3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f\n", $1 + $2 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A times
programs=(this)
[[ -n $other ]] && programs+=(other)
for ((run = 0; run < runs; run++)); do
    for program in "${programs[@]}"; do
        binary=$cli
        [[ $program == other ]] && binary=$other
        rm -rf "$work/out"
        times[$program-named]+="$(cpu "$binary" unpack "$work/case.dat" "$work/out" --key-of case) "
        rm -rf "$work/out"
        times[$program-found]+="$(cpu "$binary" unpack "$work/case.dat" "$work/out") "
    done
done

printf '%-8s %14s %14s %8s\n' build 'key named, s' 'key found, s' ratio
for program in "${programs[@]}"; do
    named=$(tr ' ' '\n' <<<"${times[$program-named]}" | grep . | median)
    found=$(tr ' ' '\n' <<<"${times[$program-found]}" | grep . | median)
    ratio=$(awk -v a="$found" -v b="$named" 'BEGIN { printf "%.3f", a / b }')
    printf '%-8s %14s %14s %8s\n' "$program" "$named" "$found" "$ratio"
done
echo "(aim: key found <= 1.05 x key named)"
