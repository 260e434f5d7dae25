#!/usr/bin/env bash
# Usage: run-in-own-prefix.sh PREFIX PROGRAM [ARGUMENTS...]
# Runs a Windows program in a Wine prefix and wineserver of its own, on the
# display the caller gives. Wine keeps the regional settings in the prefix and
# rewrites them whenever any process starts under another locale, the system
# services it starts on demand included; a program that must see the locale of
# LANG therefore needs a prefix in which every process starts under it.
set -euo pipefail
export WINEPREFIX=$1
shift
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine-session"
wine_session_start
wine "$@"
