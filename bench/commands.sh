#!/bin/sh
# Whole-command figures: vektool beside the tool a user would pick for the same job, on files
# of 256 MiB in a scratch folder (removed afterwards), ours and the peer alternating, the best
# of ROUNDS runs each. Prints each job's wall times and speed ratio ours/peer, its processor
# time (user + system) pinned to one core (taskset) and their ratio, and the read limit: the
# wall time of dd bs=64K over the same input in the same rounds.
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

printf 'find needle-absent\n' > "$D/find.prog"
awk 'BEGIN { srand(7); split("the needle of absent and stream lines a text in to extract it is not here then sent Needles", w, " ");
  for (;;) { s = ""; for (i = 0; i < 12; i++) s = s w[int(rand() * 19) + 1] (i == 11 ? "" : " "); print s } }' |
  repeat > "$D/words"

# The core the one-core figures run on: the last one this shell may use.
CORE=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //; s/.*[,-]//')
[ -n "$CORE" ] || CORE=0

wall() {  # wall time of one run of the command, in seconds
  s=$(date +%s.%N); sh -c "$1" > /dev/null 2>&1 || true; e=$(date +%s.%N)
  echo "$s $e" | awk '{ printf "%.4f\n", $2 - $1 }'
}

cpu() {  # processor time (user + system of the command and its children) of one run on one core
  taskset -c "$CORE" bash -c "TIMEFORMAT='%3U %3S'; time { $1; } > /dev/null 2>&1" 2>&1 |
    awk 'END { printf "%.4f\n", $1 + $2 }'
}

min() { echo "$1 $2" | awk '{ print ($2 < $1) ? $2 : $1 }'; }

echo "Wall: best of $ROUNDS runs, ours and the peer alternating; speed ours/peer (above 1: ours faster)."
echo "Processor: user + system time pinned to core $CORE, best of $ROUNDS; time ours/peer (below 1: ours less)."
echo "Read limit: dd bs=64K of the same input in the same rounds (wall)."

row() {  # label, our command, peer command, input file
  ours=9999; peer=9999; ocpu=9999; pcpu=9999; dd=9999
  r=0
  while [ "$r" -lt "$ROUNDS" ]; do
    ours=$(min "$ours" "$(wall "$2")"); peer=$(min "$peer" "$(wall "$3")")
    ocpu=$(min "$ocpu" "$(cpu "$2")"); pcpu=$(min "$pcpu" "$(cpu "$3")")
    dd=$(min "$dd" "$(wall "dd if='$4' of=/dev/null bs=64K")")
    r=$((r + 1))
  done
  echo "$1|$ours|$peer|$ocpu|$pcpu|$dd" | awk -F'|' '{
    printf "%-28s wall ours %6.3f s peer %6.3f s speed %5.2f | cpu1 ours %6.3f s peer %6.3f s time %5.2f | read limit %6.3f s\n",
      $1, $2, $3, $3 / $2, $4, $5, ($5 > 0 ? $4 / $5 : 0), $6 }'
}

row "grep LITERAL (no match)" "'$T' grep qqqzz '$D/text'" "grep -F qqqzz '$D/text'" "$D/text"
row "lines" "'$T' lines '$D/text'" "wc -l '$D/text'" "$D/text"
row "lines (standard input)" "'$T' lines < '$D/text'" "wc -l < '$D/text'" "$D/text"
row "crc32 FILE" "'$T' crc32 '$D/random'" "rhash --crc32 '$D/random'" "$D/random"
row "crc32 pipe" "cat '$D/random' | '$T' crc32" "cat '$D/random' | rhash --crc32 -" "$D/random"
row "a85 encode" "'$T' a85 encode '$D/random'" "base64 -w0 '$D/random'" "$D/random"
row "rle decode / base64 -d" "'$T' rle decode '$D/rle'" "base64 -d '$D/b64'" "$D/rle"
row "replace ab X" "'$T' replace ab X '$D/text'" "sed 's/ab/X/g' '$D/text'" "$D/text"
row "table xml2tsv (400,000 rows)" "'$T' table xml2tsv '$D/table.xml'" "sed 's/<[^>]*>//g' '$D/table.xml'" "$D/table.xml"
row "extract find / grep -c -F" "'$T' extract '$D/find.prog' '$D/words'" "grep -c -F needle-absent '$D/words'" "$D/words"
# Peak resident memory of the extract job, where the system's time program is there to tell it.
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "extract find: peak resident %M KiB" "$T" extract "$D/find.prog" "$D/words" > /dev/null
fi
