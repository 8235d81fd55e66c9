#!/usr/bin/env bash
# on_own_x.sh [NAME=VALUE...] PROGRAM [ARGS...]: runs a test program on an X
# server of its own, with those variables set, and ends the server after it.
set -euo pipefail

name=on_own_x
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
start_x 800x600
status=0
env "$@" || status=$?
exit "$status"
