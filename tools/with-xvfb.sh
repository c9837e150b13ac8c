#!/usr/bin/env bash
# Runs a command on an X server of its own: with-xvfb.sh COMMAND [ARGUMENTS...]
# Xvfb picks a free display (-displayfd), listens on no TCP port and admits only the holders of a
# fresh cookie; the command gets DISPLAY and XAUTHORITY, and its exit status is the script's. The
# server stops when the command ends, when the script is signalled and, by the parent-death
# signal, when the script itself is killed. QM_XVFB_SCREEN sets the screen (1600x900x24 by
# default). A GoogleTest listing (--gtest_list_tests) opens no window and runs without a server.
set -u

for arg in "$@"; do
    [[ $arg == --gtest_list_tests ]] && exec "$@"
done
(($# > 0)) || {
    echo "usage: with-xvfb.sh COMMAND [ARGUMENTS...]" >&2
    exit 2
}

screen=${QM_XVFB_SCREEN:-1600x900x24}
dir=$(mktemp -d "${TMPDIR:-/tmp}/qm-xvfb.XXXXXX") || exit 1
xvfb_pid=
child_pid=

stop_xvfb() {
    if [[ -n $xvfb_pid ]]; then
        kill -TERM "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    fi
    rm -rf "$dir"
}

on_signal() {
    trap - INT TERM HUP
    [[ -n $child_pid ]] && kill -TERM "$child_pid" 2>/dev/null && wait "$child_pid" 2>/dev/null
    stop_xvfb
    exit $((128 + $1))
}
trap 'on_signal 1' HUP
trap 'on_signal 2' INT
trap 'on_signal 15' TERM

# The server reads every cookie of its file at start, whatever display an entry names; the
# clients look for their display's entry, added once the number is known.
cookie=$(mcookie) || {
    stop_xvfb
    exit 1
}
auth="$dir/auth"
: >"$auth"
xauth -q -f "$auth" add :0 . "$cookie" || {
    stop_xvfb
    exit 1
}

mkfifo "$dir/display" || {
    stop_xvfb
    exit 1
}
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -auth "$auth" \
    3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
read -r -t 30 display <"$dir/display"
if [[ ! $display =~ ^[0-9]+$ ]]; then
    echo "with-xvfb.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    stop_xvfb
    exit 1
fi
export DISPLAY=":$display" XAUTHORITY="$auth"
xauth -q -f "$auth" add "$DISPLAY" . "$cookie" || {
    stop_xvfb
    exit 1
}

# An asynchronous command would start with SIGINT and SIGQUIT ignored.
(
    trap - INT QUIT
    exec "$@"
) &
child_pid=$!
wait "$child_pid"
status=$?
# A signal interrupts wait: the trap has run and exited already.
child_pid=
stop_xvfb
exit "$status"
