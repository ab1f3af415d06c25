#!/bin/sh
# Compiler launcher of the include check: compiles the unit for its syntax
# only, then leaves an empty object file so the build tool counts it done.
out=
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
"$@" -fsyntax-only || exit
[ -z "$out" ] || : >"$out"
