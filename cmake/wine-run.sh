#!/bin/sh
# Runs a Windows program of a cross build under Wine, in a Wine prefix of the build's own.
# CTest calls it as the cross-compiling emulator, many programs at a time.
: "${WINEPREFIX:=${VEK_WINEPREFIX:-$HOME/.wine-vekbase}}"
export WINEPREFIX WINEDEBUG=-all
# No Mono or Gecko installer, and no desktop integration, in a prefix made for tests.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
# Wine's recycle bin is the freedesktop.org trash of $XDG_DATA_HOME: keep it in the prefix, so
# that tests never fill the user's own trash.
export XDG_DATA_HOME="$WINEPREFIX/xdg-data"
mkdir -p "$XDG_DATA_HOME"
# A fresh prefix is made once, under a lock: programs that start it at the same time trip
# over each other. The server then stays up between the programs of a run; it must not
# inherit the lock (-o), or every later start would wait for the server to end.
flock -o "$WINEPREFIX.lock" sh -c '
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p30 </dev/null >/dev/null 2>&1'
# Wine's own background processes (services, the desktop) start with the first program that
# needs them and inherit its output. Through files rather than the caller's pipes, so that the
# caller sees the end of the output when the program ends, not when those processes do.
out=$(mktemp) && err=$(mktemp) || exit 125
trap 'rm -f "$out" "$err"' EXIT
wine "$@" >"$out" 2>"$err"
rc=$?
cat "$out"
cat "$err" >&2
exit $rc
