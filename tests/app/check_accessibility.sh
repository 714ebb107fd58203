#!/usr/bin/env bash
# The program as a screen reader sees it, in Russian and in Ukrainian: an X server (Xvfb) and a session bus of its
# own with the accessibility bus on it, and check_accessibility.py walking the program's windows through AT-SPI.
# Usage: check_accessibility.sh PROGRAM_DIR CASE_FILE UKRAINIAN_DATA_FILE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program_dir=$1
case_file=$2
ukrainian_data=$3

missing() {
    if [[ -n ${QVX_REQUIRE_PEERS:-} ]]; then
        echo "FAIL: $1 is missing (scripts/deps installs it)"
        exit 1
    fi
    echo "SKIP: $1 is missing (scripts/deps installs it)"
    exit 77
}
command -v xvfb-run >/dev/null || missing "xvfb-run (xvfb)"
command -v xauth >/dev/null || missing "xauth"
command -v dbus-run-session >/dev/null || missing "dbus-run-session (dbus-daemon)"
[[ -x /usr/libexec/at-spi-bus-launcher ]] || missing "the accessibility bus (at-spi2-core)"
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || missing "pyatspi (python3-pyatspi)"

# The bus's own chatter (its start, the services it starts) goes to a log shown only when the walk fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if xvfb-run -a -s "-screen 0 1366x768x24" dbus-run-session -- /usr/bin/python3 "$here/check_accessibility.py" \
    "$program_dir" "$case_file" ru "uk=$ukrainian_data" 2>"$log"; then
    exit 0
fi
cat "$log"
exit 1
