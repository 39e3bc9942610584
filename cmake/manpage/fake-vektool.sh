#!/bin/sh
# A stand-in for vektool that prints help texts in the tool's layout, with the pieces the
# manual page generator must carry over: free text after the blocks, indented tables, ';',
# '[', backslashes, a line that starts with '.', a job with subcommands.
case "$*" in
"--help") cat <<'TEXT'
vektool: jobs of the stand-in
Usage: /some/where/vektool [OPTIONS] JOB

Options:
  -h,--help                   Print this help message and exit
  --version                   Display program version information and exit

Jobs:
  grep                        Print the matching lines; exit 1 when none does
  a85                         ASCII85 text

Exit status: 0 success, 1 nothing found, 2 a usage or input error.
TEXT
;;
"grep --help") cat <<'TEXT'
Print the matching lines; exit 1 when none does
Usage: /some/where/vektool grep [OPTIONS] PATTERN [FILE]

Positionals:
  PATTERN TEXT REQUIRED       the regular expression
  FILE TEXT                   input file; - for standard input

Options:
  -h,--help                   Print this help message and exit
  -i,--ignore-case            match without regard to case

Patterns: a character matches itself, . any character.
  [abc] [^a-z]   one character of a set, or not of it
  \#41           the character with code 0x41
.* takes the whole line.
TEXT
;;
"a85 --help") cat <<'TEXT'
ASCII85 text
Usage: /some/where/vektool a85 [OPTIONS] SUBCOMMAND

Options:
  -h,--help                   Print this help message and exit

Subcommands:
  encode                      Bytes to text
  decode                      Text to bytes
TEXT
;;
"a85 encode --help"|"a85 decode --help") cat <<TEXT
ASCII85 $2
Usage: /some/where/vektool a85 $2 [OPTIONS] [FILE]
TEXT
;;
*) echo "unknown: $*" >&2; exit 2 ;;
esac
