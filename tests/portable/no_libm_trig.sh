#!/usr/bin/env bash
# Fails if any given object file, archive or executable imports a sine,
# cosine, tangent, arctangent or power from the C library: those differ
# between platforms, and pictures must not.
#   no_libm_trig.sh FILE...        (NM=x86_64-w64-mingw32-nm for Windows objects)
# Prints "FILE: SYMBOL" for every import and a summary line of the names.
set -euo pipefail
nm=${NM:-nm}
(($#)) || { echo "usage: no_libm_trig.sh FILE..." >&2; exit 2; }

# sin, sinf, sinl, sin@GLIBC_2.2.5, __sin_finite, sincos, __imp_sin (a DLL
# import), _sin (a leading underscore)...
pattern='^(__imp_)?_{0,2}(sin|cos|tan|atan|atan2|pow|sincos)(f|l)?(_finite)?(@.*)?$'
found=()
for file in "$@"; do
  [[ -e $file ]] || { echo "no such file: $file" >&2; exit 2; }
  # Undefined symbols of the symbol table, and of the dynamic table for a
  # stripped executable; an object has no dynamic table (nm says so).
  symbols=$({ "$nm" -u "$file" 2>/dev/null || true; "$nm" -D -u "$file" 2>/dev/null || true; } |
            awk 'NF == 0 || /:$/ { next } { print $NF }' | sort -u)
  while IFS= read -r s; do
    [[ -n $s && $s =~ $pattern ]] || continue
    echo "$file: $s"
    found+=("${s%%@*}")
  done <<< "$symbols"
done
if ((${#found[@]})); then
  echo "imports C library trigonometry or powers: $(printf '%s\n' "${found[@]}" | sort -u | tr '\n' ' ')"
  exit 1
fi
echo "no C library trigonometry or powers imported"
