# shellcheck shell=bash
# Sourced by the wine helpers: the environment of every wine call on a private prefix.
# Usage: source env.sh PREFIX
#   WINEDEBUG=-all           no debug channels on the tests' output
#   mscoree, mshtml          disabled, so no Mono or Gecko install dialog ever appears
#   winemenubuilder.exe=d    no menu entries or file associations written into $HOME
export WINEPREFIX="$1"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINELOADER=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver64
