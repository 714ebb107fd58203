#!/usr/bin/env bash
# Compares our lh5 encoder with jlha's on two 5 MB Windows-1251 texts (Russian prose, and the bulletin's
# used-vehicle text): compressed sizes, lhasa's decode times, and `quorvex-cli pack` of each text as a whole
# process (MB/s, medians).
# Usage: bench/compare_lh5.sh BUILD_DIR [RUNS]
#   (needs lhasa and jlha; BUILD_DIR holds bench/bench_container, bench/bench_bulletin and program/quorvex-cli)
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-7}
bench="$build/bench/bench_container"
cli="$build/program/quorvex-cli"
for tool in "$bench" "$build/bench/bench_bulletin" "$cli" lhasa jlha; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing: $tool" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --write-text="$work/text.txt"
"$build/bench/bench_bulletin" --write-text="$work/bulletin.txt" --bytes=$((5 * 1024 * 1024)) 2>/dev/null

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

# Milliseconds of one `quorvex-cli pack` of a folder holding the text (read, compress, encipher, write).
time_pack() {
    local start end
    start=$(date +%s%N)
    "$cli" pack "$1" "$work/packed.dat" --key-of bulletin >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for text in text bulletin; do
    input="$work/$text.txt"
    (cd "$work" && mkdir "$text-jlha" && cp "$input" "$text-jlha/$text.txt" && cd "$text-jlha" &&
        jlha a "../$text-jlha.lzh" "$text.txt" </dev/null >/dev/null)
    "$bench" --write-lzh="$work/$text-ours.lzh" --input="$input"

    original=$(stat -c %s "$input")
    printf '%s: %d bytes of Windows-1251 text\n\n' "$text" "$original"
    printf '%-6s %12s %8s %10s %10s\n' archive packed ratio best_s mean_s
    for name in ours jlha; do
        archive="$work/$text-$name.lzh"
        if ! lhasa pq "$archive" | cmp -s - "$input"; then
            echo "$archive does not decode to the input with lhasa" >&2
            exit 1
        fi
        packed=$(packed_size "$archive")
        times=$(for _ in $(seq "$runs"); do time_lhasa "$archive"; echo; done)
        echo "$times" | awk -v name="$name" -v packed="$packed" -v original="$original" '
            NF { t = $1; total += t; n++; if (best == "" || t < best) best = t }
            END { printf "%-6s %12d %7.2f%% %10.4f %10.4f\n", name, packed, 100 * packed / original, best, total / n }'
    done
    awk -v ours="$(packed_size "$work/$text-ours.lzh")" -v theirs="$(packed_size "$work/$text-jlha.lzh")" \
        'BEGIN { printf "\nours / jlha packed size: %.4f (aim: at most 1.02)\n", ours / theirs }'

    mkdir "$work/$text-pack"
    cp "$input" "$work/$text-pack/b060a"
    ms=$(for _ in $(seq "$runs"); do time_pack "$work/$text-pack"; done | median)
    awk -v ms="$ms" -v bytes="$original" \
        'BEGIN { printf "quorvex-cli pack, whole process: %s ms, %.1f MB/s (median of the runs)\n\n", ms, bytes / 1e6 / (ms / 1000) }'
done

echo "our encoder and decoder in process:"
"$bench" --benchmark_filter='lh5'
