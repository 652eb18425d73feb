#!/bin/sh
# Regenerates the editor's five PNG images in this folder from
# draw_artwork.py.  The images are committed, so building the plug-in does
# not need any of this; run it after changing the drawing code.
#
#   resources/generate.sh                      write the images
#   resources/generate.sh --preview FILE.png   also write the whole editor,
#                                              controls laid over the
#                                              background, for a quick look
set -e

here=$(cd "$(dirname "$0")" && pwd)

# Debian packages: cairo for Python (the system interpreter, not any other
# Python on PATH), the font the labels use, and fc-match to check it.
packages="python3-cairo fonts-liberation2 fontconfig"
missing=""
for p in $packages; do
    dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "installing:$missing"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get \
        -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
        $missing
fi

# Cairo finds fonts by name and silently falls back to another face, which
# would change every label; refuse to draw with anything but the real one.
for style in Regular Bold; do
    file=$(fc-match -f '%{file}' "Liberation Sans:style=$style")
    case "$file" in
        */LiberationSans-$style.ttf) ;;
        *) echo "Liberation Sans $style not found (got $file)" >&2; exit 1 ;;
    esac
done

exec /usr/bin/python3 "$here/draw_artwork.py" "$here" "$@"
