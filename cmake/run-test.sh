#!/usr/bin/env bash
# Runs one test binary offscreen with throw-away settings, data and runtime folders.
set -u
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data" "$home/runtime"
chmod 700 "$home/runtime"
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
export HOME="$home"
"$@"
