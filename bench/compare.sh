#!/bin/sh
# Compares vevoda-map with the peer tools (pgpdump, gpg --list-packets) on three inputs made by
# bench/make_inputs.sh, and prints the medians, the ratios to the fastest peer and the peak
# memory of vevoda-map, and times (a) read through a pipe against (a) read by name. Output of
# every tool goes to /dev/null.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh cmake ninja-build g++ pkg-config nettle-dev gnupg pgpdump hyperfine time python3
inputs=build/bench-inputs
bench/make_inputs.sh "$inputs" >/dev/null
map=build/release/src/cli/vevoda-map
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEVODA_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target vevoda-map | grep -v "^\[" || true
[ -x "$map" ] || { echo "vevoda-map did not build"; exit 1; }

GNUPGHOME=$(mktemp -d)
export GNUPGHOME
trap 'rm -rf "$GNUPGHOME"' EXIT
results=build/bench-results
mkdir -p "$results"

run() { # name file
  hyperfine --warmup 2 --runs "${RUNS:-15}" --style none --export-json "$results/$1.json" \
    -n vevoda-map "$map $2" \
    -n pgpdump "pgpdump $2" \
    -n gpg "gpg --list-packets $2" \
    -n cat "cat $2" >/dev/null 2>&1
}
run a-keyring "$inputs/keyring.gpg"
run b-literal "$inputs/literal.gpg"
run c-armor "$inputs/keyring.asc"
hyperfine --warmup 2 --runs "${RUNS:-15}" --style none --export-json "$results/a-pipe.json" \
  -n file "$map $inputs/keyring.gpg" \
  -n pipe "cat $inputs/keyring.gpg | $map" >/dev/null 2>&1

for f in keyring.gpg literal.gpg keyring.asc; do
  /usr/bin/time -f "%M" -o "$results/rss-$f" "$map" "$inputs/$f" >/dev/null
done

python3 - "$results" <<'PY'
import json, os, sys
d = sys.argv[1]
goals = {"a-keyring": 0.5, "b-literal": 1.2, "c-armor": 0.5}
print("%-10s %10s %10s %10s %10s %8s %6s" % ("input", "vevoda", "pgpdump", "gpg", "cat", "ratio", "goal"))
for name in ("a-keyring", "b-literal", "c-armor"):
    r = {x["command"]: x["median"] for x in json.load(open(os.path.join(d, name + ".json")))["results"]}
    peer = min(r["pgpdump"], r["gpg"])
    ratio = r["vevoda-map"] / peer
    print("%-10s %9.1fms %9.1fms %9.1fms %9.1fms %8.2f %6.1f%s" % (
        name, r["vevoda-map"] * 1e3, r["pgpdump"] * 1e3, r["gpg"] * 1e3, r["cat"] * 1e3,
        ratio, goals[name], "" if ratio <= goals[name] else "  (missed)"))
    if name == "b-literal":
        print("%-10s vevoda-map / cat = %.2f (goal 2.0)" % ("", r["vevoda-map"] / r["cat"]))
r = {x["command"]: x["median"] for x in json.load(open(os.path.join(d, "a-pipe.json")))["results"]}
ratio = r["pipe"] / r["file"]
print("%-10s %9.1fms through a pipe, %.1fms by name: %.2f (goal 1.1)%s" % (
    "a-pipe", r["pipe"] * 1e3, r["file"] * 1e3, ratio, "" if ratio <= 1.1 else "  (missed)"))
for f in ("keyring.gpg", "literal.gpg", "keyring.asc"):
    kb = int(open(os.path.join(d, "rss-" + f)).read().strip().splitlines()[-1])
    print("peak RSS of vevoda-map on %-12s %6.1f MB (goal < 8 MB)" % (f, kb / 1024))
PY
