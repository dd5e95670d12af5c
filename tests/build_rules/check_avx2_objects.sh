#!/bin/sh
# check_avx2_objects.sh NM ENTRY... -- OBJECT...
# Each object whose name ends in _avx2.cpp.o (or .obj) was compiled for AVX2. Such an object may
# define, for the linker to share, only its entry points (the functions named ENTRY, namespaces
# included) and the exception personality reference. Any other global or weak symbol, an inline
# or template function of a header say, is one the linker keeps a single copy of for the whole
# program, and it may keep this one: code that never asked for AVX2 would then run AVX2
# instructions. Prints each such symbol with its object and fails if there is one.
set -eu

nm=$1
shift
entries=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    entries="$entries
$1"
    shift
done
[ $# -gt 0 ] && shift

found=0
checked=0
# CMake may hand the objects over as one ;-separated list.
objects=$(printf '%s;' "$@" | tr ';' '\n')
IFS='
'
for object in $objects; do
    case "$object" in
    *_avx2.cpp.o | *_avx2.cpp.obj) ;;
    *) continue ;;
    esac
    checked=$((checked + 1))
    # Defined symbols the linker sees from other objects: the global types (upper case, but for
    # debugging entries), the weak ones and unique globals.
    shared=$("$nm" -C --defined-only "$object" |
        awk '$2 ~ /^[A-MO-Zuvw]$/ { sub(/^[^ ]* [^ ]* /, ""); print }')
    [ -n "$shared" ] || continue
    printf '%s\n' "$shared" | {
        bad=0
        while IFS= read -r symbol; do
            allowed=0
            [ "$symbol" = "DW.ref.__gxx_personality_v0" ] && allowed=1
            for entry in $entries; do
                case "$symbol" in
                "$entry("*) allowed=1 ;;
                esac
            done
            if [ "$allowed" = 0 ]; then
                echo "$object: shares $symbol"
                bad=1
            fi
        done
        exit $bad
    } || found=1
done

if [ "$checked" = 0 ]; then
    echo "no AVX2 object among the ones given"
    exit 1
fi
if [ "$found" = 1 ]; then
    echo "an AVX2 object shares symbols other than its entry points"
    exit 1
fi
echo "$checked AVX2 objects share only their entry points"
