#!/usr/bin/env bash
# Brings the sample program folder up to date for run.sh, keeping what the player has made there.
#
#   bash scripts/sample-folder.sh MAKER FOLDER SERVER [--fresh]
#
# MAKER is the built sample-data maker, SERVER the dotted IPv4 address the folder's server list
# names. The folder is written only when it is missing or its stamp (sample-stamp.txt) says another
# maker version, edition or server wrote it; with --fresh it is removed and written anew. An update
# keeps config.txt, every file the client changed since the maker wrote it (sample-files.txt holds
# what the maker wrote) and every file the maker does not write (screenshots, logs, saved windows).
# Nothing is written while a client runs in the folder. Exit codes: 0 done, 1 refused or failed.
set -euo pipefail

maker=$1 folder=$2 server=$3 fresh=${4:-}
edition=6
stamp_file=sample-stamp.txt
list_file=sample-files.txt

say() { echo "run.sh: $*" >&2; }

# A client whose working directory is the folder is running in it.
client_running() {
    local want pid
    want=$(cd "$folder" 2>/dev/null && pwd -P) || return 1
    for pid in /proc/[0-9]*; do
        [ "$(readlink "$pid/cwd" 2>/dev/null)" = "$want" ] || continue
        case "$(readlink "$pid/exe" 2>/dev/null)" in
            */veyl-client) return 0 ;;
        esac
    done
    return 1
}

version=$("$maker" --version)
expected=$(printf 'version %s\nedition %s\nserver %s' "$version" "$edition" "$server")
if [ -z "$fresh" ] && [ -f "$folder/$stamp_file" ] && [ "$(cat "$folder/$stamp_file")" = "$expected" ]; then
    exit 0
fi
if [ -d "$folder" ] && client_running; then
    say "a client is running in $folder; close it first (the sample folder needs writing)"
    exit 1
fi

if [ -n "$fresh" ] || [ ! -d "$folder" ]; then
    rm -rf "$folder"
    "$maker" --edition "$edition" --server "$server" "$folder" >/dev/null
    (cd "$folder" && find . -type f ! -name "$list_file" -print0 | sort -z | xargs -0 sha256sum >"$list_file")
    exit 0
fi

# An update: the new folder is written beside the old one and moved in file by file. A folder
# without the list of what the maker wrote comes from a script that rewrote it on every start: its
# files are the maker's, but for config.txt.
stage="$folder.new"
rm -rf "$stage"
trap 'rm -rf "$stage"' EXIT
"$maker" --edition "$edition" --server "$server" "$stage" >/dev/null
(cd "$stage" && find . -type f ! -name "$list_file.new" -print0 | sort -z | xargs -0 sha256sum >"$list_file.new")
# What is not as the last maker wrote it is the player's (or the client's): it stays.
(cd "$folder" && find . -type f -print0 | xargs -0 -r sha256sum) >"$stage/.current"
awk -v listed="$([ -f "$folder/$list_file" ] && echo 1 || echo 0)" -v stamp="./$stamp_file" '
    FILENAME == ARGV[1] { written[$2] = $1; next }
    FILENAME == ARGV[2] { now[$2] = $1; next }
    {
        name = $2
        if (!(name in now) || name == stamp) { print name; next }
        if (name == "./config.txt") { kept++; next }
        if (!listed || ((name in written) && written[name] == now[name])) { print name; next }
        kept++
    }
    END { print kept + 0 > "/dev/stderr" }
' "$([ -f "$folder/$list_file" ] && echo "$folder/$list_file" || echo /dev/null)" "$stage/.current" \
    "$stage/$list_file.new" >"$stage/.copy" 2>"$stage/.kept"
into=$(cd "$folder" && pwd)
(cd "$stage" && tr '\n' '\0' <.copy | xargs -0 -r cp -f --parents -t "$into")
mv -f "$stage/$list_file.new" "$folder/$list_file"
say "the sample folder $folder was brought up to date ($(cat "$stage/.kept") file(s) of yours kept)"
