#!/usr/bin/env bash
# Sets up, builds and plays the game with the default options; extra arguments go to `shooter play`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" "$root/build"
exec "$root/build/shooter" play "$@"
