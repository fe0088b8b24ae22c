#!/usr/bin/env bash
# Sets up and runs every test: the headless suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer, the
# fuzzers for a bounded time, then the whole suite with the end-to-end tests
# under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

echo "== Sanitizers: headless suite under ASan and UBSan"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DGRIMLOT_SANITIZE=ON -DGRIMLOT_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs" --target grimlot-tests
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-sanitize/grimlot-tests --gtest_brief=1

echo "== ThreadSanitizer: the tests of code that runs on more than one thread"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DGRIMLOT_TSAN=ON -DGRIMLOT_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target grimlot-tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  build-tsan/grimlot-tests --gtest_brief=1 --gtest_filter='RecoveryThreads*:RecoveryMap*:RecoveryPaths*:WorkOnDisk*:ClickLatchThreads*'

echo "== Fuzzing the map reader, the sprite frame loader, the map tool's JSON reader and merge (with its model), the PCX check and the datafile check"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGRIMLOT_FUZZ=ON \
  -DGRIMLOT_TESTS=OFF -DGRIMLOT_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz-map_reader fuzz-sprite_frames fuzz-from_json fuzz-pcx_check fuzz-map_merge \
  fuzz-map_merge_model fuzz-datafile_check
for target in map_reader sprite_frames from_json pcx_check map_merge map_merge_model datafile_check; do
  work=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "$work"/
  build-fuzz/fuzz-"$target" -max_total_time="${FUZZ_SECONDS:-30}" -rss_limit_mb=2048 \
    -print_final_stats=0 "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done

echo "== The whole suite, with the end-to-end tests under Xvfb"
cd build
ctest --output-on-failure -j"$jobs"
