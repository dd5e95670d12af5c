# Each target sees only the headers of what it links. Instead of one include path at the source
# root, a target gets an include root in the build tree holding a link to each folder it exposes,
# so "engine/node.h" resolves for vn_engine and whatever links it, and "scenes/kit/level_scene.h"
# resolves nowhere that does not link vn_scenes.
# Inside a layer the line runs through include lines instead (tests/build_rules/check_includes.sh):
# engine/detail/ holds the engine's insides, which the engine's own headers may include, and which
# no app, scene or runner file includes; platform/common, shared by every runner, includes no
# runner's own headers.

# vn_expose(target scope folder...): the target's headers are included as "<folder>/name.h";
# scope is PUBLIC for a library others link, PRIVATE for an executable's own headers.
function(vn_expose target scope)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
