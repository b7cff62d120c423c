#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs them, as many
# side by side as there are cores (ORVITEL_FUZZ_JOBS to choose). With
# ORVITEL_FUZZ_PROCS=P each target runs as P processes sharing one corpus
# (libFuzzer reloads what the others found), which spreads one slow target
# over a many-core machine; a run of N executions gives each N/P.
#   scripts/fuzz.sh [seconds] [target...]   fuzz each target for that long
#                                            (default 10 s) from a copy of
#                                            its seeds
#   scripts/fuzz.sh runs N [target...]      fuzz each target for N executions,
#                                            from its seeds and the corpus an
#                                            earlier run left (long runs)
#   scripts/fuzz.sh regress [target...]     run each target once over every
#                                            input of its seed corpus
# Fuzzing leaves each target's merged corpus in build/fuzz/corpus/<target>
# and a failing input in build/fuzz/artifacts/<target>/; nothing is written
# into the repository. Any crash, leak, timeout or sanitizer report fails the
# run. ORVITEL_BUILD_ROOT (default "build") puts the build tree elsewhere.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=fuzz
seconds=10
runs=""
if [ $# -gt 0 ]; then
  case "$1" in
    regress) mode=regress; shift ;;
    runs)
      runs=${2:?"runs needs a number of executions"}
      shift 2
      ;;
    '' | *[!0-9]*) ;;
    *) seconds=$1; shift ;;
  esac
fi
wanted=("$@")

# One input may take this long before it counts as a hang.
per_input_timeout=10
rss_limit_mb=2048

bash scripts/setup.sh

dir="$root/${ORVITEL_BUILD_ROOT:-build}/fuzz"
log="$dir/fuzz-build.log"
mkdir -p "$dir"
if ! { cmake --preset fuzz -B "$dir" && cmake --build "$dir" -j 2 --target fuzz; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: build failed (whole log in $log)"
  exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Some targets write day files and logs for every input; on a tmpfs that
# costs far less than on ext4, which writes a truncated file back on close.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# A report that did not stop the run still fails it.
reported() { grep -qE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$1"; }

stat() { sed -n "s/^stat::$2: *//p" "$1"; }

# Targets run in the background: each writes what it has to say to
# logs/<name>.result and leaves logs/<name>.failed when it fails.
fail() {
  local name=$1 out=$2
  grep -E 'property failed|runtime error:|ERROR:|SUMMARY:|Test unit written' "$out" | head -n 8 | sed 's/^/    /'
  echo "$name: FAILED (log $out)"
  touch "$dir/logs/$name.failed"
}

fuzz_one() {
  local name=$1 max_len=$2
  local seeds="$root/tests/fuzz/corpus/$name" dict="$root/tests/fuzz/$name.dict"
  local work="$dir/corpus/$name.run" merged="$dir/corpus/$name" artifacts="$dir/artifacts/$name/"
  local out="$dir/logs/$name.log"
  rm -rf "$work" "$artifacts"
  mkdir -p "$work" "$artifacts"
  if [ -d "$seeds" ]; then cp -r "$seeds/." "$work/"; fi
  local limit=(-max_total_time="$seconds")
  if [ -n "$runs" ]; then
    limit=(-runs="$(((runs + procs - 1) / procs))")
    if [ -d "$merged" ]; then cp -r "$merged/." "$work/"; fi
  fi
  rm -rf "$merged"
  mkdir -p "$merged"
  local options=("${limit[@]}" -max_len="$max_len" -timeout="$per_input_timeout"
    -rss_limit_mb="$rss_limit_mb" -print_final_stats=1 -artifact_prefix="$artifacts")
  if [ -f "$dict" ]; then options+=(-dict="$dict"); fi
  # One log a process: the first is logs/<name>.log, the others .log.2 ...
  local logs=("$out") i log_file
  rm -f "$out".[0-9]*
  for ((i = 2; i <= procs; i++)); do logs+=("$out.$i"); done
  local start=$SECONDS pids=() failed_log=""
  for log_file in "${logs[@]}"; do
    nice -n 10 "$dir/tests/fuzz/$name" "${options[@]}" "$work" >"$log_file" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed_log=${failed_log:-${logs[$i]}}
  done
  local elapsed=$((SECONDS - start))
  for log_file in "${logs[@]}"; do
    if reported "$log_file"; then failed_log=$log_file; fi
  done
  if [ -n "$failed_log" ]; then
    fail "$name" "$failed_log"
    return
  fi
  nice -n 10 "$dir/tests/fuzz/$name" -merge=1 -max_len="$max_len" -artifact_prefix="$artifacts" \
    "$merged" "$work" >"$out.merge" 2>&1 || { fail "$name" "$out.merge"; return; }
  rm -rf "$work"
  local executed=0 n
  for log_file in "${logs[@]}"; do
    n=$(stat "$log_file" number_of_executed_units)
    executed=$((executed + ${n:-0}))
  done
  printf '%-18s %10s execs in %4d s, corpus %d inputs\n' "$name:" "$executed" "$elapsed" \
    "$(find "$merged" -type f | wc -l)"
}

regress_one() {
  local name=$1
  local seeds="$root/tests/fuzz/corpus/$name" out="$dir/logs/$name.regress.log"
  local artifacts="$dir/artifacts/$name/"
  mkdir -p "$artifacts"
  local inputs=()
  if [ -d "$seeds" ]; then mapfile -t inputs < <(find "$seeds" -type f | sort); fi
  if [ ${#inputs[@]} -eq 0 ]; then
    printf '%-18s no inputs\n' "$name:"
    return
  fi
  local status=0
  "$dir/tests/fuzz/$name" -timeout="$per_input_timeout" -rss_limit_mb="$rss_limit_mb" \
    -artifact_prefix="$artifacts" "${inputs[@]}" >"$out" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || reported "$out"; then
    grep '^Running:' "$out" | tail -n 1 | sed 's/^/    /'
    fail "$name" "$out"
    return
  fi
  printf '%-18s %d inputs pass\n' "$name:" "${#inputs[@]}"
}

parallel=${ORVITEL_FUZZ_JOBS:-$(nproc)}
# Processes per target; anything but a positive number means one.
procs=${ORVITEL_FUZZ_PROCS:-1}
case "$procs" in '' | *[!0-9]*) procs=1 ;; esac
procs=$((10#$procs))
[ "$procs" -ge 1 ] || procs=1
mkdir -p "$dir/logs"
names=()
while read -r name max_len; do
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then continue; fi
  names+=("$name")
  rm -f "$dir/logs/$name.failed"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  if [ "$mode" = regress ]; then
    regress_one "$name" </dev/null >"$dir/logs/$name.result" 2>&1 &
  else
    fuzz_one "$name" "$max_len" </dev/null >"$dir/logs/$name.result" 2>&1 &
  fi
done <"$dir/tests/fuzz/targets.txt"
wait

failed=()
for name in "${names[@]}"; do
  cat "$dir/logs/$name.result"
  if [ -f "$dir/logs/$name.failed" ]; then failed+=("$name"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}"
  exit 1
fi
