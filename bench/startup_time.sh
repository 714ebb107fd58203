#!/usr/bin/env bash
# Start-up time: from process start to the main window shown and idle, with the demo data, under the
# offscreen platform. Usage: bench/startup_time.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/.." && pwd)/build}
runs=${2:-10}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cd "$build/program"
for ((i = 0; i < runs; ++i)); do
    start=$(date +%s%N)
    QT_QPA_PLATFORM=offscreen QVX_QUIT_WHEN_IDLE=1 XDG_DATA_HOME=$home ./quorvex | sed "s/^/run $i: /"
    end=$(date +%s%N)
    echo "run $i: whole process $(((end - start) / 1000000)) ms"
done
