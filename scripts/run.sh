#!/usr/bin/env bash
# Plays the client: installs what is needed, builds the client, brings the sample program folder
# run/ up to date and starts the client there, signed in through the launcher hand-off.
#
#   bash scripts/run.sh [--fresh] [ACCOUNT [PASSWORD]]
#   bash scripts/run.sh --server IPV4-ADDRESS [--fresh] [ACCOUNT [PASSWORD]]
#
# Without --server the sample server starts on this machine (127.0.0.1) and stops when the client
# ends; any account signs in there ("player" and "sample" when none is given). With --server the
# folder's server list names that address and nothing is started here; an account or password not
# given is asked for, the password without echo, and it is never written to a file.
# The arguments (and the terminal, where it must ask) are checked before anything is installed or
# built.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'EOF'
usage: bash scripts/run.sh [--fresh] [ACCOUNT [PASSWORD]]
       bash scripts/run.sh --server IPV4-ADDRESS [--fresh] [ACCOUNT [PASSWORD]]

Without --server the sample server runs on this machine and any account signs in ("player" when
none is given). With --server the client signs in to the server at that address; the account and
password not given are asked for. --fresh writes the sample folder run/ anew (its settings and
saved files go).
EOF
}
fail() {
    echo "run.sh: $*" >&2
    exit 2
}

server=""
fresh=""
words=()
while [ $# -gt 0 ]; do
    case "$1" in
        --server)
            [ $# -ge 2 ] || fail "--server needs an IPv4 address such as 192.168.0.10"
            server="$2"
            shift 2
            ;;
        --fresh)
            fresh=--fresh
            shift
            ;;
        -h | --help)
            usage
            exit 0
            ;;
        -*)
            usage >&2
            exit 2
            ;;
        *)
            words+=("$1")
            shift
            ;;
    esac
done
[ ${#words[@]} -le 2 ] || {
    usage >&2
    exit 2
}
if [ -n "$server" ]; then
    # The server list holds a dotted IPv4 address, four numbers of 0 to 255.
    [[ "$server" =~ ^([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})$ ]] ||
        fail "the server is a dotted IPv4 address such as 192.168.0.10, not '$server'"
    for part in "${BASH_REMATCH[@]:1}"; do
        [ "$((10#$part))" -le 255 ] || fail "the server is a dotted IPv4 address such as 192.168.0.10, not '$server'"
    done
fi

account="${words[0]:-}"
password="${words[1]:-}"
if [ -z "$server" ]; then
    account="${account:-player}"
    password="${password:-sample}"
fi
if [ -z "$account" ] || [ -z "$password" ]; then
    [ -t 0 ] || fail "give the account and password, or run it in a terminal to be asked"
fi
if [ -z "$account" ]; then read -r -p "Account: " account; fi
if [ -z "$password" ]; then
    read -r -s -p "Password: " password
    echo
fi
# The hand-off splits its command line at blanks, so a blank would cut the word short.
for word in "$account" "$password"; do
    case "$word" in
        "" | *[[:space:]]*) fail "the account and the password must be non-empty and hold no blanks" ;;
    esac
done

bash scripts/setup-deps.sh
bash scripts/build.sh release veyl-client veyl-sample-data veyl-sample-server
folder="${VEYL_RUN_DIR:-run}"
build="$PWD/build/release"
bash scripts/sample-folder.sh "$build/tools/veyl-sample-data" "$folder" "${server:-127.0.0.1}" $fresh || exit 1

client="$build/src/veyl-client"
if [ -n "$server" ]; then
    cd "$folder"
    exec "$client" "$account" "$password"
fi

# The sample server, for as long as the client runs.
log="$folder/sample-server.log"
: >"$log"
"$build/tools/veyl-sample-server" --log "$log" "$folder" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    grep -q "listening" "$log" && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        wait "$server_pid" || true
        echo "run.sh: the sample server did not start (see above)" >&2
        exit 1
    fi
    sleep 0.1
done
echo "run.sh: the sample server listens on 127.0.0.1 (its log: $log)"
cd "$folder"
status=0
"$client" "$account" "$password" || status=$?
exit "$status"
