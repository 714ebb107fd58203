#!/usr/bin/env bash
# The configuration of a packaging build stops when a tool the package is made with is missing, naming it and its
# Debian package; a build for working on the program goes on with a status line. Usage: check_packaging_tools.sh
# CMAKE MODULE
set -euo pipefail
cmake=$1
module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
empty=$work/no-tools
mkdir "$empty"

fail() {
    echo "FAIL: $*"
    exit 1
}

# None of the tools: the packaging configuration fails and names every one.
if "$cmake" -DQVX_PACKAGE=ON -DQVX_TOOL_PATH="$empty" -P "$module" >"$work/out" 2>&1; then
    cat "$work/out"
    fail "a packaging configuration without the tools went on"
fi
for named in "rsvg-convert (librsvg2-bin)" "gzip (gzip)" "dpkg (dpkg)" "dpkg-shlibdeps (dpkg-dev)" "scripts/deps"; do
    tr '\n' ' ' <"$work/out" | sed 's/  */ /g' | grep -qF -- "$named" || fail "the message does not name $named: $(cat "$work/out")"
done

# Only librsvg's converter missing: only it is named.
for tool in gzip dpkg dpkg-shlibdeps; do
    found=$(command -v "$tool") || continue
    ln -s "$found" "$empty/$tool"
done
if "$cmake" -DQVX_PACKAGE=ON -DQVX_TOOL_PATH="$empty" -P "$module" >"$work/out" 2>&1; then
    fail "a packaging configuration without rsvg-convert went on"
fi
grep -qF "rsvg-convert (librsvg2-bin)" "$work/out" || fail "rsvg-convert is not named: $(cat "$work/out")"
if [[ -L $empty/gzip && -L $empty/dpkg && -L $empty/dpkg-shlibdeps ]] && grep -qF "(dpkg-dev)" "$work/out"; then
    fail "a tool that is there is named: $(cat "$work/out")"
fi

# A build for working on the program goes on and says what the package would lack.
"$cmake" -DQVX_TOOL_PATH="$work/no-tools" -P "$module" >"$work/out" 2>&1 || fail "a working build stopped: $(cat "$work/out")"
grep -qF "Not found: rsvg-convert" "$work/out" || fail "no status line: $(cat "$work/out")"
echo "PASS"
