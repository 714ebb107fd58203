#!/usr/bin/env bash
# The Debian package as a user gets it: built by CPack from the build folder, its contents listed, unpacked and
# run from there, its desktop entry, metainfo and MIME type checked by the freedesktop tools, lintian without an
# error. Usage: check_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian update-mime-database; do
    if ! command -v "$tool" >/dev/null; then
        if [[ -n ${QVX_REQUIRE_PEERS:-} ]]; then
            echo "FAIL: $tool is missing (scripts/deps installs it)"
            exit 1
        fi
        echo "SKIP: $tool is missing (scripts/deps installs it)"
        exit 77
    fi
done

fail() {
    echo "FAIL: $*"
    exit 1
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    fail "cpack"
fi
deb=$work/out/quorvex_${version}_amd64.deb
[[ -f $deb ]] || fail "no $(basename "$deb") in: $(ls "$work/out")"

# What it installs.
dpkg-deb -c "$deb" | awk '{ print $6 ($7 == "->" ? " -> " $8 : "") }' >"$work/contents"
for entry in \
    ./opt/quorvex/quorvex ./opt/quorvex/quorvex-cli ./opt/quorvex/data/data.dat ./opt/quorvex/data/keys.ini \
    ./opt/quorvex/ARC/market-value.exp ./opt/quorvex/Templates/ ./opt/quorvex/doc/manual/ru/index.md \
    ./opt/quorvex/doc/manual/uk/index.md ./opt/quorvex/doc/manual/ru/images/main-window.png \
    "./usr/bin/quorvex -> /opt/quorvex/quorvex" "./usr/bin/quorvex-cli -> /opt/quorvex/quorvex-cli" \
    ./usr/share/applications/org.quorvex.Quorvex.desktop ./usr/share/metainfo/org.quorvex.Quorvex.metainfo.xml \
    ./usr/share/mime/packages/quorvex.xml ./usr/share/icons/hicolor/scalable/apps/quorvex.svg \
    ./usr/share/icons/hicolor/16x16/apps/quorvex.png ./usr/share/icons/hicolor/48x48/apps/quorvex.png \
    ./usr/share/icons/hicolor/256x256/apps/quorvex.png ./usr/share/doc/quorvex/copyright \
    ./usr/share/doc/quorvex/changelog.gz ./usr/share/man/man1/quorvex.1.gz; do
    grep -qxF -- "$entry" "$work/contents" || fail "the package lacks $entry"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libc6 libqt6widgets6 fonts-liberation2 breeze-icon-theme libqt6svg6 libhunspell hunspell-ru hunspell-uk; do
    [[ $depends == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done

# Unpacked, it runs: the tool, and the desktop program on the offscreen platform, from the program folder it
# never writes into.
dpkg-deb -x "$deb" "$work/root"
program=$work/root/opt/quorvex
"$program/quorvex-cli" --help >"$work/cli.txt" 2>&1 || fail "quorvex-cli --help: $(cat "$work/cli.txt")"
(cd "$program" && find . -type f -exec md5sum {} + | sort) >"$work/before"
run_program() {
    env QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$work/home" HOME="$work/home" \
        timeout 120 "$program/quorvex" --quit-when-idle "$@" >"$work/run.txt" 2>&1 || fail "the program: $(cat "$work/run.txt")"
    grep -q "main window idle after" "$work/run.txt" || fail "the program did not become idle: $(cat "$work/run.txt")"
    if grep -q "^message:" "$work/run.txt"; then
        fail "the program showed a message: $(cat "$work/run.txt")"
    fi
}
run_program
run_program "$program/ARC/market-value.exp"
grep -q "^case: Toyota Camry" "$work/run.txt" || fail "the sample case did not open: $(cat "$work/run.txt")"
(cd "$program" && find . -type f -exec md5sum {} + | sort) >"$work/after"
diff "$work/before" "$work/after" >/dev/null || fail "the program wrote into its folder: $(diff "$work/before" "$work/after")"

# The freedesktop tools judge the desktop entry, the metainfo and the MIME type.
desktop-file-validate "$work/root/usr/share/applications/org.quorvex.Quorvex.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.quorvex.Quorvex.metainfo.xml" ||
    fail "appstreamcli validate"
mkdir -p "$work/mime/packages"
cp "$work/root/usr/share/mime/packages/quorvex.xml" "$work/mime/packages/"
XDG_DATA_DIRS="$work:/usr/share" update-mime-database "$work/mime" >"$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
[[ ! -s $work/mime.log ]] || fail "update-mime-database: $(cat "$work/mime.log")"
grep -q "application/x-quorvex-case" "$work/mime/magic" || fail "the case type has no magic"
# GLib's own detection, as a file manager asks it: a case file is ours by its bytes, another ".exp" is not.
if command -v gio >/dev/null; then
    cp "$program/ARC/market-value.exp" "$work/case.exp"
    echo "EXPORTS main" >"$work/other.exp"
    type_of() { XDG_DATA_DIRS="$work:/usr/share" gio info -a standard::content-type "$1" | sed -n 's/.*content-type: //p'; }
    [[ $(type_of "$work/case.exp") == application/x-quorvex-case ]] || fail "a case file is $(type_of "$work/case.exp")"
    [[ $(type_of "$work/other.exp") != application/x-quorvex-case ]] || fail "another .exp file is claimed"
fi

# lintian: no error, no warning.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q "^[EW]:" "$work/lintian.txt"; then
    fail "lintian reports errors or warnings"
fi
echo "package $(basename "$deb") checked"
