#!/usr/bin/env bash
# Builds the Debian package from a built tree into a scratch folder, checks its contents and
# control fields, unpacks it into a fresh root and validates what the desktop reads there.
# Usage: package_test.sh BUILD_DIR VERSION APP_ID "ICON_SIZES" WEB_DIR
set -euo pipefail

build=$1 version=$2 app_id=$3 icon_sizes=$4 web=$5

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli groff file; do
    command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh"; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# cpack stages and packs below -B, so the build tree and parallel tests are left alone.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb="$scratch/out/velantor_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$scratch/out"; echo "FAIL: no $(basename "$deb")"; exit 1; }

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$scratch/contents"
expected=(
    /usr/bin/velantor
    /usr/bin/velantor-cli
    /usr/libexec/velantor/velantor-cli-pictures
    /usr/bin/velantor-material
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/applications/$app_id.Material.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    /usr/share/icons/hicolor/scalable/apps/velantor.svg
    /usr/share/man/man1/velantor-cli.1
    /usr/share/man/man1/velantor-material.1
)
for size in $icon_sizes; do
    expected+=("/usr/share/icons/hicolor/${size}x$size/apps/velantor.png")
done
# The web page comes with the package once `make web` has built it.
if [ -f "$web/velantor.html" ]; then
    expected+=(/usr/share/velantor/web/velantor.html /usr/share/velantor/web/index.html
        /usr/share/velantor/web/velantor.js /usr/share/velantor/web/velantor-page.wasm
        /usr/share/velantor/web/velantor-material-worker.js
        /usr/share/velantor/web/velantor-material.wasm
        /usr/share/velantor/web/pictures/info_page.jpg)
fi
for path in "${expected[@]}"; do
    grep -qxF "$path" "$scratch/contents" || fail "package lacks $path"
done

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velantor ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', project is $version"
[ "$(field Section)" = science ] || fail "Section is '$(field Section)'"
depends=$(field Depends)
# Computed from the binaries: the C library and Qt's libraries, besides the names given by hand.
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2 \
    qt6-qpa-plugins qt6-translations-l10n; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
share="$root/usr/share"
desktop="$share/applications/$app_id.desktop"
metainfo="$share/metainfo/$app_id.metainfo.xml"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the entry"
appstreamcli validate --no-net --no-color "$metainfo" || fail "appstreamcli rejects the metainfo"

# What the menu starts and shows must be in the package under those names.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "Icon=$icon_name has no SVG"
for size in $icon_sizes; do
    png="$share/icons/hicolor/${size}x$size/apps/$icon_name.png"
    file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png is not $size x $size"
done
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"

# The man page renders cleanly and documents every option of the installed program's --help.
man_page="$share/man/man1/velantor-cli.1"
warnings=$(groff -man -ww -z "$man_page" 2>&1) || true
[ -z "$warnings" ] || fail "groff warns about the man page: $warnings"
help_text=$(for command in "" single scan bunch; do "$root/usr/bin/velantor-cli" help $command; done)
# The installed runner finds the one with the pictures in libexec for a command that draws.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/velantor-cli" scan --from 1900 --to 2000 --step 50 \
    --plot "$scratch/curve.png" >/dev/null 2>"$scratch/curve.log" && [ -s "$scratch/curve.png" ] ||
    fail "the installed velantor-cli draws no plot: $(cat "$scratch/curve.log")"
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help_text" | sort -u); do
    grep -qF -- "${option//-/\\-}" "$man_page" || fail "man page lacks $option"
done

# The material window: its own menu entry, named in the metainfo, and its man page.
material_desktop="$share/applications/$app_id.Material.desktop"
desktop-file-validate "$material_desktop" || fail "desktop-file-validate rejects the material entry"
grep -qxF "Name=Velantor Unterrichtsmaterial" "$material_desktop" ||
    fail "the material entry is not called Velantor Unterrichtsmaterial"
grep -qx "Categories=Education;.*" "$material_desktop" || fail "the material entry is not Education"
material_exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$material_desktop")
[ -x "$root/usr/bin/$material_exec" ] || fail "Exec=$material_exec is not an installed program"
[ "$(sed -n 's/^Icon=//p' "$material_desktop")" = "$icon_name" ] ||
    fail "the material entry has another icon than $icon_name"
grep -qF "<launchable type=\"desktop-id\">$app_id.Material.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.Material.desktop"
grep -qF "<binary>velantor-material</binary>" "$metainfo" || fail "metainfo lacks velantor-material"
warnings=$(groff -man -ww -z "$share/man/man1/velantor-material.1" 2>&1) || true
[ -z "$warnings" ] || fail "groff warns about the material man page: $warnings"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "package $(basename "$deb") checked"
