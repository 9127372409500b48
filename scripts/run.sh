#!/usr/bin/env bash
# Installs what is needed, builds the client, writes the sample program folder into run/ and
# starts the client there, signed in through the launcher hand-off with the account given.
#
#   bash scripts/run.sh [--server IPV4-ADDRESS] [ACCOUNT [PASSWORD]]
#
# The server address (127.0.0.1 when not given) goes into the folder's server list. An account or
# password not given is asked for; the password is read without echo and is never written to a file.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: bash scripts/run.sh [--server IPV4-ADDRESS] [ACCOUNT [PASSWORD]]" >&2
    exit 2
}

server=127.0.0.1
words=()
while [ $# -gt 0 ]; do
    case "$1" in
        --server)
            [ $# -ge 2 ] || usage
            server="$2"
            shift 2
            ;;
        -h | --help) usage ;;
        -*) usage ;;
        *)
            words+=("$1")
            shift
            ;;
    esac
done
[ ${#words[@]} -le 2 ] || usage

bash scripts/setup-deps.sh
bash scripts/build.sh release veyl-client veyl-sample-data
folder="${VEYL_RUN_DIR:-run}"
# Edition 6: its launcher hand-off is the account and the password as two plain words.
build/release/tools/veyl-sample-data --edition 6 --server "$server" "$folder"

account="${words[0]:-}"
password="${words[1]:-}"
if [ -z "$account" ] || [ -z "$password" ]; then
    [ -t 0 ] || { echo "run.sh: give the account and password, or run it in a terminal to be asked" >&2; exit 2; }
fi
if [ -z "$account" ]; then read -r -p "Account: " account; fi
if [ -z "$password" ]; then
    read -r -s -p "Password: " password
    echo
fi
# The hand-off splits its command line at blanks, so a blank would cut the word short.
for word in "$account" "$password"; do
    case "$word" in
        "" | *[[:space:]]*)
            echo "run.sh: the account and the password must be non-empty and hold no blanks" >&2
            exit 2
            ;;
    esac
done

client="$PWD/build/release/src/veyl-client"
cd "$folder"
exec "$client" "$account" "$password"
