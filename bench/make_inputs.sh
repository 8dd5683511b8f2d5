#!/bin/sh
# Makes the comparison inputs with GnuPG alone, in DIR (default build/bench-inputs):
#   keyring.gpg  one public key with several user IDs and certifications, concatenated to ~20 MB
#   literal.gpg  `gpg --store -z 0` of 100 MiB of random data (one literal packet)
#   keyring.asc  the armor of keyring.gpg in one block
#   signed.gpg   `gpg --sign` (default compression) of 100 MiB of text
set -e
dir=${1:-build/bench-inputs}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
[ -s "$dir/keyring.gpg" ] && [ -s "$dir/literal.gpg" ] && [ -s "$dir/keyring.asc" ] &&
  [ -s "$dir/signed.gpg" ] && exit 0

GNUPGHOME=$(mktemp -d)
export GNUPGHOME
trap 'rm -rf "$GNUPGHOME"' EXIT
g() { gpg --batch --quiet --pinentry-mode loopback --passphrase '' "$@"; }

g --quick-gen-key 'Bench Key <bench@example.org>' ed25519 sign,cert never
fpr=$(gpg --list-keys --with-colons bench@example.org | awk -F: '/^fpr/ {print $10; exit}')
g --quick-add-key "$fpr" cv25519 encr never
for i in 1 2 3 4 5; do
  g --quick-add-uid "$fpr" "Bench Key $i <bench$i@example.org>"
done
for c in 1 2 3 4; do
  algo=rsa2048
  [ $c = 4 ] && algo=ed25519
  g --quick-gen-key "Certifier $c <cert$c@example.org>" $algo sign,cert never
  g -u "cert$c@example.org" --quick-sign-key "$fpr"
done
gpg --export "$fpr" > "$dir/one-key.gpg"

# Concatenate copies up to about 20 MB.
size=$(stat -c %s "$dir/one-key.gpg")
copies=$((20000000 / size))
: > "$dir/keyring.gpg"
i=0
while [ $i -lt "$copies" ]; do
  cat "$dir/one-key.gpg"
  i=$((i + 1))
done > "$dir/keyring.gpg"

head -c 104857600 /dev/urandom > "$dir/random.bin"
g --store -z 0 -o "$dir/literal.gpg" "$dir/random.bin"
rm -f "$dir/random.bin"

gpg --enarmor < "$dir/keyring.gpg" > "$dir/keyring.asc"

# Text of words in lines, as compressible as prose (about 3 to 1), signed with GnuPG's default
# compression.
python3 - "$dir/text.txt" <<'PY'
import random, sys
random.seed(1)
words = ["packet", "length", "octet", "signature", "key", "literal", "data", "the", "of", "and",
         "compressed", "stream", "header", "format", "armor", "subpacket", "issuer", "time"]
with open(sys.argv[1], "w") as f:
    size = 0
    while size < 104857600:
        line = " ".join(random.choice(words) for _ in range(random.randint(4, 14))) + "\n"
        f.write(line)
        size += len(line)
PY
truncate -s 104857600 "$dir/text.txt"
g -u bench@example.org --sign -o "$dir/signed.gpg" "$dir/text.txt"
rm -f "$dir/text.txt"
ls -l "$dir"
