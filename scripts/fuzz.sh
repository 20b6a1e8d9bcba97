#!/usr/bin/env bash
# Fuzzes every data loader with libFuzzer: installs clang when it is missing, builds the fuzz programs
# (build/fuzz), runs each target for the given seconds, all at once, and says what they found.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]    (targets: scene prefab settings
#                                                                      animation prefs; default all)
#   JOBS=n     runs n fuzzing processes per target (default 1)
#
# Each target starts from the shipped data it loads (read in place from data/), its seeds made by hand
# (fuzz/corpus/<target>) and the crashes kept so far (fuzz/crashes/<target>) with the keys of
# fuzz/dict/<target>.dict, and grows a working corpus in build/fuzz/corpus/<target>. What it finds
# lands in build/fuzz/findings/<target>/: copy a fixed one into fuzz/crashes/<target>/ so that the
# replay test keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene prefab settings animation prefs)
jobs=${JOBS:-1}

bash scripts/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
build_log=$(mktemp)
if ! cmake --build --preset fuzz -j "${BUILD_JOBS:-6}" >"$build_log" 2>&1; then
  tail -n 40 "$build_log" >&2
  exit 1
fi
rm -f "$build_log"

out=build/fuzz
run_target() {
  local target=$1 logs="$out/logs/$1"
  rm -rf "$logs" "$out/findings/$target"
  mkdir -p "$out/corpus/$target" "$out/findings/$target" "$logs"
  # The shipped data the target starts from (as Targets() in fuzz/targets/Sandbox.cpp names it), read
  # in place through a folder of links, then the seeds made by hand and the crashes kept so far.
  local shipped="$out/seeds/$target" seeds=()
  rm -rf "$shipped" && mkdir -p "$shipped"
  case $target in
    scene) ln -s "$PWD"/data/scenes/*.json "$shipped"/ ;;
    prefab) ln -s "$PWD"/data/prefabs/*.json "$shipped"/ ;;
    settings) ln -s "$PWD"/data/settings.json "$PWD"/data/levels.json "$shipped"/ ;;
    animation) ln -s "$PWD"/data/animations/*.json "$shipped"/ ;;
  esac
  seeds+=("$shipped")
  [ -d "fuzz/corpus/$target" ] && seeds+=("fuzz/corpus/$target")
  [ -d "fuzz/crashes/$target" ] && seeds+=("fuzz/crashes/$target")
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1
              -dict="$PWD/fuzz/dict/$target.dict" -artifact_prefix="$PWD/$out/findings/$target/")
  local program="$PWD/$out/${target}_fuzz"
  local corpus=("$PWD/$out/corpus/$target")
  for s in "${seeds[@]}"; do corpus+=("$PWD/$s"); done
  # With several jobs libFuzzer writes one log per job (fuzz-<n>.log) in the folder it runs in.
  if [ "$jobs" -gt 1 ]; then
    (cd "$logs" && "$program" "${args[@]}" -jobs="$jobs" -workers="$jobs" "${corpus[@]}" >main.log 2>&1) || true
  else
    (cd "$logs" && "$program" "${args[@]}" "${corpus[@]}" >fuzz-0.log 2>&1) || true
  fi
}

echo "fuzzing ${targets[*]} for ${seconds} s each (${jobs} process(es) per target)"
for target in "${targets[@]}"; do run_target "$target" & done
wait

status=0
printf '%-10s %14s  %s\n' target executions found
for target in "${targets[@]}"; do
  runs=$(cat "$out/logs/$target"/fuzz-*.log 2>/dev/null |
         sed -n 's/^stat::number_of_executed_units: *//p' | awk '{ n += $1 } END { print n + 0 }')
  found=$(find "$out/findings/$target" -type f | sort)
  if [ -n "$found" ]; then
    status=1
    printf '%-10s %14s  %s\n' "$target" "$runs" "$(echo "$found" | wc -l) input(s):"
    echo "$found" | sed 's/^/             /'
    grep -h -m3 -E "ERROR|runtime error|uncaught|Finding|deadly signal|timeout" "$out/logs/$target"/fuzz-*.log |
      sed 's/^/             /' || true
  else
    printf '%-10s %14s  %s\n' "$target" "$runs" nothing
  fi
done
exit $status
