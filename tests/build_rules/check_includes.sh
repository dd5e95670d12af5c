#!/usr/bin/env bash
# Reads every include line under ROOT and fails on one that reverses the layer order: the engine
# includes nothing of app, scenes or platform; app nothing of scenes or platform; scenes nothing of
# platform; platform/common, shared by every runner, nothing of one runner. The engine's insides
# (engine/detail/) are the engine's own: app, scenes and platform use only the headers of engine/.
# SDL belongs to platform/desktop alone, and a relative path may not climb out of a folder.
set -uo pipefail
root=${1:?usage: check_includes.sh ROOT}
broken=0

refuse() {
    local folder=$1 pattern=$2 hits
    [ -d "$root/$folder" ] || return 0
    hits=$(cd "$root" && grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" \
        --include='*.h' --include='*.cpp' "$folder" | sort)
    if [ -n "$hits" ]; then
        echo "$hits"
        broken=$((broken + $(echo "$hits" | wc -l)))
    fi
}

refuse engine 'app/|scenes/|platform/|SDL|\.\./'
refuse scenes 'platform/|engine/detail/|SDL|\.\./'
refuse app 'scenes/|platform/|engine/detail/|SDL|\.\./'
refuse platform 'engine/detail/'
refuse platform/common 'platform/desktop/|platform/jvm/|SDL'

if [ "$broken" -gt 0 ]; then
    echo "$broken include lines break the layer order"
    exit 1
fi
