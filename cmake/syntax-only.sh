#!/usr/bin/env bash
# Compiler launcher of the include check: compiles the unit on its own for its
# syntax only, then leaves an empty object file so the build tool counts it
# done.
#
# Loading the precompiled Qt headers is most of a unit's check, and gcc reads
# its whole image for every unit: where clang is installed it does the check,
# from a precompiled header of its own with the templates already
# instantiated, made once per set of flags next to the one the build made and
# made again when that one changes.
set -u
original=("$@")
shift # the compiler

out=
header=
src=
args=()
deps=()
while [ $# -gt 0 ]; do
  case $1 in
    -o) out=$2; shift 2 ;;
    -include)
      case $2 in
        */cmake_pch.hxx) header=$2 ;;
        *) args+=(-include "$2") ;;
      esac
      shift 2 ;;
    -Winvalid-pch) shift ;;
    -MD | -MMD) deps+=("$1"); shift ;;
    -MT | -MF) deps+=("$1" "$2"); shift 2 ;;
    -c) src=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done

done_unit() {
  [ -z "$out" ] || : >"$out"
}

if ! command -v clang++ >/dev/null || [ -z "$header" ] || [ -z "$src" ]; then
  "${original[@]}" -fsyntax-only || exit
  done_unit
  exit 0
fi

pch=$(dirname "$header")/include-check-$(printf '%s\n' "$header" "${args[@]}" | md5sum | cut -c1-16).pch
stamp=$(stat -c '%y %s' "$header.gch" 2>/dev/null || echo none)
if [ "$(cat "$pch.stamp" 2>/dev/null)" != "$stamp" ]; then
  exec 9>"$pch.lock"
  flock 9
  if [ "$(cat "$pch.stamp" 2>/dev/null)" != "$stamp" ]; then
    rm -f "$pch.stamp"
    clang++ "${args[@]}" -w -fpch-instantiate-templates -x c++-header "$header" -o "$pch.tmp" || exit
    mv -f "$pch.tmp" "$pch"
    printf '%s' "$stamp" >"$pch.stamp"
  fi
  exec 9>&-
fi

clang++ "${args[@]}" -w -include-pch "$pch" "${deps[@]}" -fsyntax-only -c "$src" || exit
done_unit
