#!/usr/bin/env bash
# greetcard-render writes the golden cards: every card of the table, made by
# the tool itself (--names for the list, NAME -o for blank names, which a
# names file skips), must have the table's SHA-256.
#   check_render_tool.sh GREETCARD_RENDER TABLE
set -euo pipefail
tool=$1 table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# `<sha256> "<name>"` -> digest, tab, name (names hold no tabs).
sed -n 's/^\([0-9a-f]\{64\}\) "\(.*\)"\r\{0,1\}$/\1\t\2/p' "$table" > "$work/cards.tsv"
[[ -s $work/cards.tsv ]] || { echo "no cards in $table" >&2; exit 2; }

mkdir "$work/cards"
: > "$work/names.txt"
while IFS=$'\t' read -r digest name; do
  if [[ $name =~ ^\ *$ ]]; then
    "$tool" "$name" -o "$work/cards/${name// /_}.bmp"
  else
    printf '%s\n' "$name" >> "$work/names.txt"
  fi
done < "$work/cards.tsv"
"$tool" --names "$work/names.txt" -d "$work/cards" -j 2 -q

cards=0 differ=0
while IFS=$'\t' read -r digest name; do
  cards=$((cards + 1))
  file="$work/cards/${name// /_}.bmp"
  got=$(sha256sum < "$file" | cut -d' ' -f1) || got="(no file)"
  if [[ $got != "$digest" ]]; then
    echo "differs: \"$name\" expected $digest got $got"
    differ=$((differ + 1))
  fi
done < "$work/cards.tsv"
echo "greetcard-render cards: $cards checked, $differ differ"
((differ == 0))
