#!/usr/bin/env bash
# Compares our lh5 encoder with jlha's on the 5 MB benchmark text: compressed sizes and lhasa's decode times.
# Usage: bench/compare_lh5.sh BUILD_DIR [RUNS]   (needs lhasa and jlha; BUILD_DIR holds bench/bench_container)
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-7}
bench="$build/bench/bench_container"
for tool in "$bench" lhasa jlha; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing: $tool" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --write-text="$work/text.txt"
"$bench" --write-lzh="$work/ours.lzh" --input="$work/text.txt"
(cd "$work" && jlha a jlha.lzh text.txt </dev/null >/dev/null)

# The packed size is at offset 7 of a level 0, 1 or 2 header.
packed_size() {
    od -An -tu4 -j7 -N4 "$1" | tr -d ' '
}

# Seconds (wall clock) of one `lhasa pq` over the archive, output discarded.
time_lhasa() {
    local start end
    start=$(date +%s%N)
    lhasa pq "$1" >/dev/null
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.4f", ns / 1e9 }'
}

original=$(stat -c %s "$work/text.txt")
printf 'input: %d bytes of Windows-1251 text\n\n' "$original"
printf '%-6s %12s %8s %10s %10s\n' archive packed ratio best_s mean_s
for name in ours jlha; do
    archive="$work/$name.lzh"
    if ! lhasa pq "$archive" | cmp -s - "$work/text.txt"; then
        echo "$name.lzh does not decode to the input with lhasa" >&2
        exit 1
    fi
    packed=$(packed_size "$archive")
    times=$(for _ in $(seq "$runs"); do time_lhasa "$archive"; echo; done)
    echo "$times" | awk -v name="$name" -v packed="$packed" -v original="$original" '
        NF { t = $1; total += t; n++; if (best == "" || t < best) best = t }
        END { printf "%-6s %12d %7.2f%% %10.4f %10.4f\n", name, packed, 100 * packed / original, best, total / n }'
done
awk -v ours="$(packed_size "$work/ours.lzh")" -v theirs="$(packed_size "$work/jlha.lzh")" \
    'BEGIN { printf "\nours / jlha packed size: %.4f\n\n", ours / theirs }'

echo "our encoder and decoder in process:"
"$bench" --benchmark_filter='lh5'
