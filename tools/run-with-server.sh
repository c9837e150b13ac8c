#!/usr/bin/env bash
# Starts the client against a local game server: run-with-server.sh BIN_DIR [client arguments...]
# The local server (quillmoor-devserver) runs in the background with its own data folder and is
# stopped when the client exits. With a "--game_domain=" argument the client starts alone.
# DEVSERVER_ARGS holds extra options for the local server.
set -u

bin_dir=${1:?usage: run-with-server.sh BIN_DIR [client arguments...]}
shift

for arg in "$@"; do
    case $arg in
    --game_domain=*) exec "$bin_dir/quillmoor" "$@" ;;
    esac
done

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
data_dir="$data_home/quillmoor-devserver-run/"
log_dir=$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-run.XXXXXX") || exit 1
out_log="$log_dir/devserver.out"
err_log="$log_dir/devserver.err"

read -r -a extra <<<"${DEVSERVER_ARGS:-}"
"$bin_dir/quillmoor-devserver" --https_port=0 --tcp_port=0 --shard_code=this "--data=$data_dir" "--log_dir=$log_dir" \
    "${extra[@]}" >"$out_log" 2>"$err_log" &
server_pid=$!
client_pid=

stop_server() {
    kill -TERM "$server_pid" 2>/dev/null || return 0
    local waited=0
    while kill -0 "$server_pid" 2>/dev/null; do
        if ((waited >= 100)); then
            kill -KILL "$server_pid" 2>/dev/null
            break
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$server_pid" 2>/dev/null
}

on_signal() {
    [[ -n $client_pid ]] && kill -TERM "$client_pid" 2>/dev/null && wait "$client_pid" 2>/dev/null
    stop_server
    exit 1
}
trap on_signal INT TERM HUP

# Wait for the ready line (at most 30 s).
ready=
for ((i = 0; i < 300; i++)); do
    if grep -q '^quillmoor-devserver: ready' "$out_log" 2>/dev/null; then
        ready=1
        break
    fi
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ -z $ready ]]; then
    echo "The local game server did not start:" >&2
    cat "$err_log" >&2
    stop_server
    exit 1
fi

https_port=$(sed -n 's/^quillmoor-devserver: https 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out_log" | head -n 1)
tcp_port=$(sed -n 's/^quillmoor-devserver: tcp 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out_log" | head -n 1)
ca_file=$(sed -n 's/^quillmoor-devserver: ca //p' "$out_log" | head -n 1)
log_file=$(sed -n 's/^quillmoor-devserver: log //p' "$out_log" | head -n 1)
echo "Local game server: https 127.0.0.1:$https_port, tcp 127.0.0.1:$tcp_port (process $server_pid, log $log_file)"

"$bin_dir/quillmoor" "--game_domain=127.0.0.1:$https_port" "--ca_file=$ca_file" "$@" &
client_pid=$!
wait "$client_pid"
status=$?
# A signal interrupts wait: the trap has run and exited already.
stop_server
exit "$status"
