# Every dependency is required: a missing SDL2, SDL2_mixer or JDK stops the configure, so that the
# parts needing it and their tests never drop out quietly (and "100% passed" never means fewer
# tests). VN_ALLOW_MISSING_DEPS relaxes this for a machine that truly lacks one.
option(VN_ALLOW_MISSING_DEPS
  "Configure without a missing SDL2, SDL2_mixer or JDK, leaving out what needs it and its tests" OFF)

# vn_missing_dependency(what leftOut): reports `what` missing; fatal unless VN_ALLOW_MISSING_DEPS.
function(vn_missing_dependency what leftOut)
  if(VN_ALLOW_MISSING_DEPS)
    message(WARNING "${what} not found: ${leftOut} left out (VN_ALLOW_MISSING_DEPS is ON)")
  else()
    message(FATAL_ERROR "${what} not found; tools/ensure-deps installs it. To build without "
      "${leftOut}, configure with -DVN_ALLOW_MISSING_DEPS=ON.")
  endif()
endfunction()
