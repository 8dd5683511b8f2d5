#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60), seeded with
# the golden inputs, fixtures and regression inputs. Fails when a target finds a crash, a leak
# or a hang. The corpora stay in build/fuzz-corpus/ between runs.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/deps.sh clang libclang-rt-14-dev cmake ninja-build zlib1g-dev libbz2-dev pkg-config nettle-dev
CXX=clang++ CC=clang cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEVODA_BUILD_FUZZ=ON -DVEVODA_BUILD_TESTS=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)"

seeds=build/fuzz-seeds
rm -rf "$seeds" && mkdir -p "$seeds"
# Seed inputs: the first octet chooses the options. The regression inputs already start with
# theirs and go in as they are; the golden inputs and fixtures are given option 0x04 (all tags
# dumped), and once more 0x44 (the same with the newer formats of --modern). The decompression
# bomb is left out: mutations of it could pass the time-out by decompressing gigabytes, which
# says nothing about the code.
i=0
for f in $(find tests/golden tests/fixtures tests/regressions -type f \
             ! -name '*.md' ! -name '*.txt' ! -name '*.cpp' ! -name '*.sh' ! -name '*.py' \
             ! -name args ! -name status ! -name 'bomb*' 2>/dev/null); do
  i=$((i + 1))
  case $f in
    tests/regressions/*) head -c 65536 "$f" > "$seeds/seed-$i" ;;
    *) { printf '\004'; head -c 65536 "$f"; } > "$seeds/seed-$i"
       { printf '\104'; head -c 65536 "$f"; } > "$seeds/seed-$i-modern" ;;
  esac
done

# An input maps in milliseconds; the time-out of 30 s is there for hangs, and stays far enough
# above the 10 s that a stalled machine once cost a single 91-octet input. A map that only grows
# too large is caught by the harness's own limit on its size.
status=0
for target in binary armor hex dynamic reg inflate; do
  corpus=build/fuzz-corpus/$target
  artifacts=build/fuzz-artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  echo "== fuzz_$target for ${seconds}s"
  if ! build/fuzz/fuzz/fuzz_$target "$corpus" "$seeds" -max_total_time="$seconds" \
       -timeout=30 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" 2>build/fuzz-$target.log; then
    status=1
    tail -n 40 build/fuzz-$target.log
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)|cov:' \
    build/fuzz-$target.log | tail -n 4
done
exit $status
