# What the scripts that run the Windows programs under Wine share; sourced
# after e2e-lib.sh: Wine's settings, no error box (it would wait for a click
# that never comes), Windows paths, and the commands of the stand-in capture
# window (tests/peer), which reads them from $work/commands.txt and answers
# each in $work/peer.log.
. "$(dirname "${BASH_SOURCE[0]}")/../../cmake/wine-env.sh"
export ORVITEL_NO_ERROR_BOX=1

# winpath PATH: the Windows spelling Wine gives a host path.
winpath() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# peer COMMAND...: runs one peer command; its result is left in $reply, and
# its number (the "done N" line that answered it) in $seq.
seq=0
reply=""
peer() {
  seq=$((seq + 1))
  printf '%s\n' "$*" >>"$work/commands.txt"
  wait_for 60 grep -qs "^done $seq " "$work/peer.log" || fail "peer command '$*' not done"
  reply=$(grep "^done $seq " "$work/peer.log" | sed 's/.* -> //')
}

# peer_gives RESULT COMMAND...: true when the command gave RESULT.
peer_gives() {
  local want=$1
  shift
  peer "$@"
  [ "$reply" = "$want" ]
}
