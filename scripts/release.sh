#!/usr/bin/env bash
# Makes dist/Tarvel-<version>-windows.zip from the built DLLs (both
# architectures, each in a folder named for it, and a short text on
# installing them) and dist/Tarvel-<version>-linux-x64.tar.gz from the Linux
# module (with its own short text), then validates the modules as they come
# out of the archives, printing each validation's summary. The version is
# the effect's vendor version as the built module reports it: 1100 gives
# 1.1.0; the Linux module must report the same.
# Expects scripts/build.sh x86 x64 native to have run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

vendor_version=$(scripts/wine-run dist/x64/plughost.exe info dist/x64/Tarvel.dll --json |
  grep -o '"vendorVersion":[0-9]*' | cut -d: -f2)
[ -n "$vendor_version" ] || { echo "release: the module reports no vendor version" >&2; exit 1; }
version="$((vendor_version / 1000)).$((vendor_version / 100 % 10)).$((vendor_version % 100))"
linux_vendor_version=$(dist/linux-x64/plughost info dist/linux-x64/Tarvel.so --json |
  grep -o '"vendorVersion":[0-9]*' | cut -d: -f2)
if [ "$linux_vendor_version" != "$vendor_version" ]; then
  echo "release: the Linux module reports vendor version '$linux_vendor_version', the DLLs $vendor_version" >&2
  exit 1
fi
name="Tarvel-$version"
zip="dist/$name-windows.zip"
tarball="dist/$name-linux-x64.tar.gz"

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

# The Linux module, in a folder of the release's name. The libraries it
# needs beyond the C and C++ runtimes (its editor's X11 and cairo) are named
# in the text as the module itself lists them.
linux_staging="build/release/linux/$name"
mkdir -p "$linux_staging"
cp dist/linux-x64/Tarvel.so "$linux_staging/"
needs=$(readelf -d dist/linux-x64/Tarvel.so | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
  grep -Ev '^(libc|libm|libstdc\+\+|libgcc_s|ld-linux.*)\.so' | paste -sd, - | sed 's/,/, /g' || true)
{
  cat <<TEXT
Tarvel $version by Velkano: a stereo mid/side matrix effect (VST 2.4 plug-in)
for 64-bit Linux hosts (x86-64), such as Ardour, REAPER, Bitwig Studio,
Qtractor and Carla

Installing
  1. Close your host.
  2. Copy Tarvel.so into a folder where your host looks for VST 2 plug-ins.
     Linux hosts look in
       ~/.vst                 your own plug-ins (make the folder if it is
                              not there)
       /usr/local/lib/vst     plug-ins for every user of the machine
       /usr/lib/vst           plug-ins installed by the system's packages
     and in the folders listed, separated by colons, in the VST_PATH
     environment variable when it is set. Most hosts show the folders they
     scan, and let you add others, in their plug-in settings.
  3. Start the host and let it scan for new plug-ins. Tarvel appears as
     "Tarvel" by Velkano.
TEXT
  if [ -n "$needs" ]; then
    cat <<TEXT
  Tarvel uses these libraries of the system, which every Linux desktop has:
  $needs.
TEXT
  fi
  cat <<TEXT

Removing
  Delete the file. Tarvel writes no files and keeps no settings outside
  your host's projects.
TEXT
} >"$linux_staging/INSTALL.txt"
rm -f "$tarball"
tar -C build/release/linux --owner=0 --group=0 --numeric-owner --sort=name -czf "$tarball" "$name"
echo "== $tarball"
tar -tzf "$tarball"

# The DLLs exactly as a musician unpacks them.
check="build/release/unpacked"
mkdir -p "$check"
(cd "$check" && cmake -E tar xf "$root/$zip")
linux_check="build/release/unpacked-linux"
mkdir -p "$linux_check"
tar -C "$linux_check" -xzf "$tarball"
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
# The Linux module's editor needs a display too, once the validator opens it.
validate "$name-linux-x64.tar.gz: $name/Tarvel.so" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  dist/linux-x64/plughost validate "$linux_check/$name/Tarvel.so" || status=1
exit $status
