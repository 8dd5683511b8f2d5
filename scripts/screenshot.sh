#!/bin/sh
# Screenshots of the dialog for docs/: the real window under Xvfb, framed by a window manager.
#   docs/dialog.png      the first start, with the default options
#   docs/dialog-map.png  the map of samples/alice-pub.gpg in the results view
#   docs/dialog-find.png the same map with the find bar (Ctrl+F) on a match
# The sample is mapped from /home/user/keys/alice-pub.gpg, so that the pictures show a neutral
# path and not the one of the machine that made them; what the script makes there it removes.
# Usage: scripts/screenshot.sh  (as root, or with sudo: it installs what it needs)
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh cmake ninja-build g++ qt6-base-dev zlib1g-dev libbz2-dev pkg-config nettle-dev xvfb x11-utils openbox xdotool imagemagick optipng
cmake -S . -B build/screenshot -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEVODA_BUILD_UI=ON \
  -DVEVODA_BUILD_TESTS=OFF >/dev/null
cmake --build build/screenshot --target vevoda >/dev/null

work=$(mktemp -d)
display=":${VEVODA_DISPLAY:-91}"
pids=""
made=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
  [ -z "$made" ] || rm -rf "$made"
}
trap cleanup EXIT INT TERM

# The sample at the neutral path: the first of its folders or the file that is missing is made
# for the run and removed after it; a different file already there is left alone.
keys=/home/user/keys
sample="$keys/alice-pub.gpg"
for d in /home/user "$keys" "$sample"; do
  [ -e "$d" ] || { made=$d; break; }
done
if [ -n "$made" ]; then
  mkdir -p "$keys"
  cp samples/alice-pub.gpg "$sample"
elif ! cmp -s samples/alice-pub.gpg "$sample"; then
  echo "$sample exists and is not samples/alice-pub.gpg: not replaced" >&2
  exit 1
fi

Xvfb "$display" -screen 0 1024x860x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
pids="$!"
export DISPLAY="$display"
tries=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
  tries=$((tries + 1)); [ $tries -lt 50 ] || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
openbox >/dev/null 2>&1 &
pids="$pids $!"
sleep 1

# Starts the dialog with the settings store in $1 and leaves its window id in $window.
start_dialog() {
  XDG_CONFIG_HOME="$1" build/screenshot/src/ui/vevoda >/dev/null 2>&1 &
  dialog=$!
  pids="$pids $dialog"
  window=$(xdotool search --sync --name '^VEVoda Packet Mapper' | head -n 1)
  xdotool windowactivate --sync "$window"
  sleep 1
}

# The window with its frame, cut from the screen.
shoot() {
  out=$1
  x=0 y=0 w=0 h=0
  eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/{print "x=" $4}
    /Absolute upper-left Y/{print "y=" $4} /Width:/{print "w=" $2} /Height:/{print "h=" $2}')"
  # shellcheck disable=SC2046
  set -- $(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
  import -window root -crop "$((w + $1 + $2))x$((h + $3 + $4))+$((x - $1))+$((y - $3))" +repage "$out"
  kill "$dialog"
}

# First start: no stored settings.
mkdir -p "$work/first"
start_dialog "$work/first"
shoot docs/dialog.png

# A stored path to the sample key, no debug traces, the Tag 13 box; Enter starts the run.
mkdir -p "$work/map/VEVoda"
cat >"$work/map/VEVoda/registry.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\SOFTWARE\\LYN\\VEVoda]
"FilePath"="$sample"
"HostOption"=dword:00000001
"TypeOption"=dword:00000001
"DataOption"=dword:00000001
"DebugOption"=dword:00000000
"SelectedTags"=dword:00001000
REG
start_dialog "$work/map"
xdotool key --window "$window" Return
sleep 1
# Back from the tag list past "&Done" and "&Read File" to the view, and to its first line.
xdotool key --window "$window" shift+Tab shift+Tab shift+Tab ctrl+Home
sleep 1
shoot docs/dialog-map.png

# The same map again, with the find bar on the first "User ID" after the top of the view.
start_dialog "$work/map"
xdotool key --window "$window" Return
sleep 1
xdotool key --window "$window" shift+Tab shift+Tab shift+Tab ctrl+Home ctrl+f
sleep 0.5
xdotool type --window "$window" --delay 20 'User ID'
xdotool key --window "$window" Return
sleep 1
shoot docs/dialog-find.png

for png in docs/dialog.png docs/dialog-map.png docs/dialog-find.png; do
  optipng -quiet -o5 -strip all "$png"
done
echo "docs/dialog.png docs/dialog-map.png docs/dialog-find.png"
