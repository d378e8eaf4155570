#!/usr/bin/env bash
# The home scene against a promotion server on loopback: tools/promo builds the
# server's tree from server_record.json and serves it; the first launch plays
# online (1_online.script), the second with the server gone (2_offline.script),
# both on one data folder. Screenshots and the server's log land in OUT.
# OPTIONs (such as --size 1080x1920) go to both launches.
# usage: run.sh SMOOTHIE OUT [OPTION...]
set -euo pipefail
smoothie="$1"; out="$2"; shift 2
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../.."
rm -rf "$out"; mkdir -p "$out/tree"
cd "$out"

python3 "$root/tools/promo/serve.py" "$out/tree" --port 0 >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
port=""
for _ in $(seq 100); do
  port="$(sed -n 's|^serving .* at http://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$out/server.log")"
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$out/server.log"; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "the promotion server did not start"; cat "$out/server.log"; exit 1; }
base="http://127.0.0.1:$port/"
python3 "$root/tools/promo/build_tree.py" "$out/tree" --base "$base" --version 3 \
  --record "$here/server_record.json" >/dev/null

export SMOOTHIE_PROMOTION_SERVER="$base" SMOOTHIE_INTERNET_CHECK="${base}check"
echo "== launch: 1_online.script (server at $base)"
"$smoothie" --headless --quiet --data-dir "$out/data" --scene HomeScene --script "$here/1_online.script" "$@"

kill "$server"; wait "$server" 2>/dev/null || true
echo "== launch: 2_offline.script (server gone)"
"$smoothie" --headless --quiet --data-dir "$out/data" --script "$here/2_offline.script" "$@"
