# The stand-in capture window (tests/peer) as the scripts under Wine drive
# it; sourced after e2e-lib.sh. The window reads its commands from
# $work/commands.txt and answers each in $work/peer.log.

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
