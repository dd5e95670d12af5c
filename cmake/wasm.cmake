# What a WebAssembly build (cmake/web.cmake, the wasm and web presets) compiles with.
# The SSE2 loops compile to WebAssembly SIMD. Exceptions are caught as natively (emcc turns their
# catching off unless asked).
add_compile_options(-msimd128 -msse2 -fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# For node (the wasm preset): programs see the machine's own files, as natively, and exit with
# main's status once it returns.
option(VN_WASM_NODE "Link the programs to be run by node on the machine's files" OFF)
if(VN_WASM_NODE)
  add_link_options(-sNODERAWFS=1 -sEXIT_RUNTIME=1)
endif()
