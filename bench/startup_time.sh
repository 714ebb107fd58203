#!/usr/bin/env bash
# Start-up and end: from process start to the main window shown and idle, under the offscreen platform, with the
# demo data and with a synthetic full-size bulletin (20 000 records) in the same run, and what the bulletin adds
# against `quorvex-cli unpack` of its used-vehicle file as a whole process; and from the moment the program is told to
# quit to the end of its process (aim: 100 ms at most). Prints the medians.
# Usage: bench/startup_time.sh [BUILD_DIR] [RUNS] [OTHER_BUILD_DIR]
# With OTHER_BUILD_DIR (say, a build of the code before a change) both builds run in turns on the same folders.
# Each start runs the program with --quit-when-idle (bench/README.md): it answers every box with its default and
# prints "main window idle after N ms", "bulletin ready after N ms" and "told to quit at N ms since the epoch", which
# this script reads, and leaves. A build from before the last line was printed is told to quit right after the
# bulletin line: its quit -> exit is then taken from there (an upper bound, with the loading of the program before
# main counted in, marked "<=").
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
runs=${2:-5}
other=${3:+$(cd "$3" && pwd)}

home=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$home" "$work"' EXIT

# Program folders: the demo one as built, and a copy with the full-size bulletin packed under the program's key.
folders=()
labels=()
for b in "$build" ${other:+"$other"}; do
    name=$(basename "$(dirname "$b")")-$(basename "$b")
    cp -a "$b/program" "$work/$name-demo"
    cp -a "$b/program" "$work/$name-full"
    "$build/bench/bench_bulletin" --write-bulletin="$work/$name-full"
    folders+=("$work/$name-demo" "$work/$name-full")
    labels+=("$b demo" "$b full-size")
done

ms_now() { echo $(($(date +%s%N) / 1000000)); }

# One cold start: "idle bulletin whole quit-to-exit" in ms (bulletin: when the bulletin was there; the same as idle
# for a program that reads it before its main window; quit-to-exit with a leading "<" when it is the upper bound).
start_once() {
    local folder=$1 start end out idle ready quit
    start=$(ms_now)
    # QVX_QUIT_WHEN_IDLE is what a build from before the option reads instead; the option leaves it unread.
    out=$(cd "$folder" && QT_QPA_PLATFORM=offscreen QVX_QUIT_WHEN_IDLE=1 XDG_DATA_HOME=$home \
        ./quorvex --quit-when-idle 2>/dev/null)
    end=$(ms_now)
    idle=$(sed -n 's/^main window idle after \([0-9]*\) ms$/\1/p' <<<"$out")
    ready=$(sed -n 's/^bulletin ready after \([0-9]*\) ms$/\1/p' <<<"$out")
    quit=$(sed -n 's/^told to quit at \([0-9]*\) ms since the epoch$/\1/p' <<<"$out")
    if [[ -n $quit ]]; then
        quit=$((end - quit))
    else
        quit="<$((end - start - ${ready:-$idle}))"
    fi
    echo "$idle ${ready:-$idle} $((end - start)) $quit"
}

unpack_once() {
    local folder=$1 start end
    rm -rf "$work/unpacked"
    start=$(ms_now)
    "$folder/quorvex-cli" unpack "$folder/data/b060a.dat" "$work/unpacked" >/dev/null
    end=$(ms_now)
    echo $((end - start))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

declare -A idle ready whole quits bound
unpacks=()
for ((i = 0; i < runs; ++i)); do
    for k in "${!folders[@]}"; do
        read -r a b c d < <(start_once "${folders[$k]}")
        idle[$k]+="$a "
        ready[$k]+="$b "
        whole[$k]+="$c "
        [[ $d == "<"* ]] && bound[$k]="<="
        quits[$k]+="${d#<} "
    done
    unpacks+=("$(unpack_once "${folders[1]}")")
done

unpack=$(printf '%s\n' "${unpacks[@]}" | median)
printf 'medians of %d runs, ms\n' "$runs"
printf '%-58s %6s %9s %8s %11s\n' "program folder" idle bulletin process "quit->exit"
for k in "${!folders[@]}"; do
    m_idle=$(tr ' ' '\n' <<<"${idle[$k]}" | grep . | median)
    m_ready=$(tr ' ' '\n' <<<"${ready[$k]}" | grep . | median)
    m_whole=$(tr ' ' '\n' <<<"${whole[$k]}" | grep . | median)
    m_quit=$(tr ' ' '\n' <<<"${quits[$k]}" | grep . | median)
    printf '%-58s %6s %9s %8s %11s\n' "${labels[$k]}" "$m_idle" "$m_ready" "$m_whole" "${bound[$k]:-}$m_quit"
    eval "idle_$k=$m_idle"
done
printf '\nquorvex-cli unpack of the full-size b060a.dat, whole process: %s ms\n' "$unpack"
printf 'aim: the program ends at most 100 ms after it is told to quit\n'
for ((k = 0; k < ${#folders[@]}; k += 2)); do
    demo_var=idle_$k
    full_var=idle_$((k + 1))
    awk -v d="${!demo_var}" -v f="${!full_var}" -v u="$unpack" -v l="${labels[$k]% demo}" \
        'BEGIN { printf "%s: full-size / demo idle %.2f; the bulletin adds %d ms (aim: at most the unpack, %d ms)\n", l, f / d, f - d, u }'
done
