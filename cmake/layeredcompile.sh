#!/bin/sh
# The compiler launcher of every library of the sources: it runs the whole
# compile command the build gives it (ccache and the compiler, every flag),
# with -H added, so the compiler itself lists each file it opens, and then
# has cmake/CheckLayers.cmake judge that list and the object's calls. A
# compile that breaks a layer rule fails and leaves no object, so nothing is
# archived or linked; a file that changes, or any header it opened,
# compiles and is checked again. An object that passes leaves
# <object>.checked beside it, which the archive check of the library reads.
#
#   layeredcompile.sh CMAKE RULES CHECKSCRIPT -- COMMAND...
#
# What the compiler says besides the list (warnings, errors) goes on to the
# build's output unchanged.
cmake=$1
rules=$2
script=$3
shift 3
[ "$1" = -- ] && shift

src=
obj=
deps=
prev=
for a in "$@"; do
  case $prev in
    -c) src=$a ;;
    -o) obj=$a ;;
    -MF) deps=$a ;;
  esac
  prev=$a
done
if [ -z "$src" ] || [ -z "$obj" ]; then
  exec "$@"
fi
case $obj in
  /*) object=$obj ;;
  *) object=$PWD/$obj ;;
esac
rm -f "$obj.checked"

# -H leaves out what -include and -imacros bring in; the compiler's
# dependency list (the build's own, or one asked for here) names it.
tree="$obj.opened"
if [ -n "$deps" ]; then
  "$@" -H 2>"$tree"
  compiled=$?
else
  deps="$obj.opened.d"
  "$@" -H -MD -MF "$deps" 2>"$tree"
  compiled=$?
fi
# The list is the lines of dots (and "!", "x" for precompiled headers), then
# the names of files after "Multiple include guards may be useful for:".
awk '
  /^\.+ / { sub(/^\.+ /, ""); opened[$0] = 1; next }
  /^[!x] / { next }
  /^Multiple include guards may be useful for:$/ { guards = 1; next }
  guards && ($0 in opened) { next }
  guards && !/^[ \t]/ && !/: / && (getline line < $0) >= 0 { close($0); next }
  { print }
' "$tree" >&2
if [ "$compiled" -eq 0 ]; then
  "$cmake" -DSB_RULES="$rules" -DSB_TREE="$tree" -DSB_FILE="$src" -DSB_DEPFILE="$deps" -DSB_OBJECT="$object" -P "$script"
else
  "$cmake" -DSB_RULES="$rules" -DSB_TREE="$tree" -DSB_FILE="$src" -DSB_DEPFILE="$deps" -P "$script"
fi
checked=$?
rm -f "$tree" "$obj.opened.d"
if [ "$compiled" -ne 0 ]; then
  rm -f "$obj.checked"
  exit "$compiled"
fi
if [ "$checked" -ne 0 ]; then
  rm -f "$obj" "$obj.checked"
  exit 1
fi
exit 0
