#!/usr/bin/env bash
# Makes dist/Tarvel-<version>-windows.zip from the built DLLs (both
# architectures, each in a folder named for it, and a short text on
# installing them), then validates the DLLs as they come out of the zip and
# the Linux module, printing each validation's summary. The version is the
# effect's vendor version as the built module reports it: 1100 gives 1.1.0.
# Expects scripts/build.sh x86 x64 native to have run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

vendor_version=$(scripts/wine-run dist/x64/plughost.exe info dist/x64/Tarvel.dll --json |
  grep -o '"vendorVersion":[0-9]*' | cut -d: -f2)
[ -n "$vendor_version" ] || { echo "release: the module reports no vendor version" >&2; exit 1; }
version="$((vendor_version / 1000)).$((vendor_version / 100 % 10)).$((vendor_version % 100))"
name="Tarvel-$version"
zip="dist/$name-windows.zip"

staging="build/release/$name"
rm -rf build/release
mkdir -p "$staging/x86" "$staging/x64"
cp dist/x86/Tarvel.dll "$staging/x86/"
cp dist/x64/Tarvel.dll "$staging/x64/"
# Windows line ends, for any text editor there.
sed 's/$/\r/' >"$staging/INSTALL.txt" <<TEXT
Tarvel $version by Velkano: a stereo mid/side matrix effect (VST 2.4 plug-in)

Which file
  x64\\Tarvel.dll   for 64-bit hosts (nearly every current DAW)
  x86\\Tarvel.dll   for 32-bit hosts

Installing
  1. Close your host.
  2. Copy the Tarvel.dll that matches your host into the folder where it
     looks for VST 2 plug-ins, for example
       C:\\Program Files\\VSTPlugins          (64-bit hosts)
       C:\\Program Files (x86)\\VSTPlugins    (32-bit hosts)
     Most hosts show this folder, and let you add others, in their plug-in
     settings.
  3. Start the host and let it scan for new plug-ins. Tarvel appears as
     "Tarvel" by Velkano.
  Put only one of the two files into a folder that one host scans: both
  have the same name and the same plug-in id.

Removing
  Delete the file. Tarvel writes no files and keeps no settings outside
  your host's projects.
TEXT
rm -f "$zip"
(cd build/release && cmake -E tar cf "$root/$zip" --format=zip "$name")
echo "== $zip"
cmake -E tar tf "$zip"

# The DLLs exactly as a musician unpacks them.
check="build/release/unpacked"
mkdir -p "$check"
(cd "$check" && cmake -E tar xf "$root/$zip")
source scripts/wine-env.sh
# The Wine session of the version query above has no display; windows made
# in a later session, under the virtual display, need that one to end first.
wineserver -w
# Prints a validation's summary line and any failed check; fails with it.
validate() {
  local label=$1 report rc=0
  shift
  echo "== validation of $label"
  report=$("$@") || rc=$?
  grep -E '^(summary| +FAIL)' <<<"$report" | tr -d '\r' || true
  return $rc
}
status=0
for arch in x86 x64; do
  # Editors need a display: a virtual one, as in the tests.
  validate "$name-windows.zip: $arch/Tarvel.dll" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    wine "dist/$arch/plughost.exe" validate "$check/$name/$arch/Tarvel.dll" 2> >(grep -v "^X connection to" >&2) ||
    status=1
done
validate "dist/linux-x64/Tarvel.so" dist/linux-x64/plughost validate dist/linux-x64/Tarvel.so || status=1
exit $status
