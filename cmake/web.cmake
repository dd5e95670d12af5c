# Toolchain of the WebAssembly builds (the wasm and web presets): emscripten's own, with the
# engine's libraries found only in the prefix tools/web/build-deps fills (VN_WEB_DEPS, by default
# build/web-deps of this tree), never the host's.
if(NOT VN_WEB_DEPS)
  set(VN_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps")
endif()
get_filename_component(VN_WEB_DEPS "${VN_WEB_DEPS}" ABSOLUTE)
if(NOT EXISTS "${VN_WEB_DEPS}/stamp")
  message(FATAL_ERROR "No WebAssembly libraries in ${VN_WEB_DEPS}: run tools/web/build-deps first")
endif()

# emcc runs its JavaScript parts under node, which finds their modules (acorn) only here: set for
# the configure's checks and for every link.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

# Node 20's fetch breaks the loader emcc generates for programs run by node, and node rejects the
# threads flag emcmake would add: the build's own programs (configure checks, tests) run this way.
find_program(VN_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VN_NODE};--no-experimental-fetch" CACHE STRING
  "Runs the build's WebAssembly programs" FORCE)

set(VN_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where emscripten is installed")
include("${VN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# find_library and find_package look in the prefix, and return full paths: a bare -lz or -lpng
# would let emcc swap in one of its ports, which it downloads.
list(APPEND CMAKE_FIND_ROOT_PATH "${VN_WEB_DEPS}")
# Its headers are seen as the system's are natively.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${VN_WEB_DEPS}/include")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${VN_WEB_DEPS}/include")
set(ENV{PKG_CONFIG_LIBDIR} "${VN_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
