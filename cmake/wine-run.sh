#!/bin/sh
# Runs a Windows program of a cross build under Wine, in a Wine prefix of the build's own.
# CTest calls it as the cross-compiling emulator.
: "${WINEPREFIX:=${VEK_WINEPREFIX:-$HOME/.wine-vekbase}}"
export WINEPREFIX WINEDEBUG=-all
exec wine "$@"
