#!/bin/sh
# Whole-command figures: vektool beside the tool a user would pick for the same job, on files
# of 256 MiB in a scratch folder (removed afterwards), ours and the peer alternating, the best
# of ROUNDS runs each. Prints each job's times and the throughput ratio ours/peer.
#   bench/commands.sh [VEKTOOL] [ROUNDS]
set -eu
T=${1:-build/release/bin/vektool}
[ -x "$T" ] || T=build/release/tools/vektool/vektool
ROUNDS=${2:-3}
D=$(mktemp -d "${TMPDIR:-/tmp}/vektool-bench.XXXXXX")
trap 'rm -rf "$D"' EXIT INT TERM
MB=256
export LC_ALL=C

# Inputs: text lines with "ab" in them, random bytes, the run-length form of a file that has
# runs, base64 text of the same size, and a table of 400,000 rows.
repeat() {  # a 1 MiB piece from standard input, repeated to MB MiB
  head -c 1048576 > "$D/piece"
  i=0; while [ "$i" -lt "$MB" ]; do cat "$D/piece"; i=$((i + 1)); done
}
awk 'BEGIN { srand(1); for (;;) { n = int(rand() * 70); s = ""; for (i = 0; i < n; i++)
  s = s substr("abcdefghij klmnop", int(rand() * 17) + 1, 1); print s } }' | repeat > "$D/text"
head -c $((MB << 20)) /dev/urandom > "$D/random"
awk 'BEGIN { srand(2); for (;;) { c = sprintf("%c", 97 + int(rand() * 4));
  n = int(rand() * 12) + 1; s = ""; for (i = 0; i < n; i++) s = s c; printf "%s", s } }' |
  repeat > "$D/runs"
"$T" rle encode "$D/runs" | head -c $((MB << 20)) > "$D/rle"
SIZE=$(wc -c < "$D/rle")
head -c $((SIZE * 3 / 4)) /dev/urandom | base64 -w0 | head -c "$SIZE" > "$D/b64"
awk 'BEGIN { for (r = 0; r < 400000; r++) printf "row%d\tname %d\t%d.5\tsome text here\n", r, r * 7, r }' |
  "$T" table tsv2xml > "$D/table.xml"

best() {  # best wall time of one run of the command, in seconds
  s=$(date +%s.%N); sh -c "$1" > /dev/null || true; e=$(date +%s.%N)
  echo "$s $e" | awk '{ printf "%.4f\n", $2 - $1 }'
}

row() {  # label, our command, peer command
  ours=9999; peer=9999
  r=0
  while [ "$r" -lt "$ROUNDS" ]; do
    o=$(best "$2"); p=$(best "$3")
    ours=$(echo "$ours $o" | awk '{ print ($2 < $1) ? $2 : $1 }')
    peer=$(echo "$peer $p" | awk '{ print ($2 < $1) ? $2 : $1 }')
    r=$((r + 1))
  done
  echo "$1|$ours|$peer" | awk -F'|' '{ printf "%-28s ours %7.3f s  peer %7.3f s  ours/peer %5.2f\n", $1, $2, $3, $3 / $2 }'
}

row "grep LITERAL (no match)" "'$T' grep qqqzz '$D/text'" "grep -F qqqzz '$D/text'"
row "lines" "'$T' lines '$D/text'" "wc -l '$D/text'"
row "crc32 FILE" "'$T' crc32 '$D/random'" "rhash --crc32 '$D/random'"
row "crc32 pipe" "cat '$D/random' | '$T' crc32" "cat '$D/random' | rhash --crc32 -"
row "a85 encode" "'$T' a85 encode '$D/random'" "base64 -w0 '$D/random'"
row "rle decode / base64 -d" "'$T' rle decode '$D/rle'" "base64 -d '$D/b64'"
row "replace ab X" "'$T' replace ab X '$D/text'" "sed 's/ab/X/g' '$D/text'"
row "table xml2tsv (400,000 rows)" "'$T' table xml2tsv '$D/table.xml'" "sed 's/<[^>]*>//g' '$D/table.xml'"
