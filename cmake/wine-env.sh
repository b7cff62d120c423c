# The environment every Windows program runs in under Wine here: no debug
# output, no Mono or Gecko install prompts, and winedbg disabled so that a
# crash is a non-zero exit instead of a silent pass. Sourced, not run.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winedbg.exe=d}"
export WINEARCH="${WINEARCH:-win64}"
