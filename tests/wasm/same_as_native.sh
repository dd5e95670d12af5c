#!/usr/bin/env bash
# Plays a game script with the native runner and with the WebAssembly runner under node, each in a
# folder of its own with the same relative paths, and passes when both exit 0 and leave the same
# files byte for byte: the trace, every dump and capture, and the writable folder.
# usage: same_as_native.sh NATIVE_RUNNER WASM_RUNNER.js SCRIPT WORK_FOLDER
set -euo pipefail
native=$1 wasm=$2 script=$3 work=$4

rm -rf "$work"
mkdir -p "$work/native" "$work/wasm"
play() {
  local folder=$1
  shift
  (cd "$folder" && "$@" --headless --script "$script" --trace trace.jsonl --writable writable \
    2>stderr.txt) || { echo "$* exited $? on $script:" >&2; cat "$folder/stderr.txt" >&2; return 1; }
}
play "$work/native" "$native"
play "$work/wasm" node --no-experimental-fetch "$wasm"

if ! diff -r "$work/native" "$work/wasm"; then
  echo "the WebAssembly run of $script differs from the native one (folders in $work)" >&2
  exit 1
fi
echo "$(find "$work/native" -type f | wc -l) files the same"
