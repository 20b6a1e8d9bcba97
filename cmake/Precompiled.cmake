# Precompiled headers (SKYBLADE_PCH): the standard library and glm, which nearly every file includes, are
# parsed once per build instead of once per file, and GoogleTest once for all the tests. GCC takes a
# precompiled header only where the build's flags and definitions are those it was made with, so each
# is made by a target of its own that holds nothing else: one for the libraries and programs (built as
# they ship) and one for the tests' own files (-O1 in Release). A definition a target needs on top
# goes on it alone (the header was made without it and does not read it). Headers of the game's own
# stay out: each module sees only its own layers, and a precompiled header that grows loads slower in
# every file than the few it serves gain. A file that forgets an include still builds with the header
# precompiled; the build with SKYBLADE_PCH=OFF is the one that shows it.

# ccache takes a precompiled header only when told that its hits may ignore the header's own macros and
# its build time (ccache's manual, "Precompiled headers"); CMake passes the header with -include, the
# form ccache follows without -fpch-preprocess.
if(SKYBLADE_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache(;|$)")
  set(sloppiness pch_defines,time_macros)
  if(DEFINED ENV{CCACHE_SLOPPINESS})
    set(sloppiness "$ENV{CCACHE_SLOPPINESS},${sloppiness}")
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${sloppiness}
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# A target that only makes the precompiled header `name` of the given headers (its one source is empty).
function(skyblade_pch_owner name)
  if(NOT SKYBLADE_PCH)
    return()
  endif()
  cmake_parse_arguments(P "" "" "HEADERS;OPTIONS;LINK" ${ARGN})
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  target_compile_options(${name} PRIVATE ${P_OPTIONS})
  target_link_libraries(${name} PRIVATE ${P_LINK})
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
endfunction()

# `target` builds on the precompiled header of `owner`.
function(skyblade_use_pch target owner)
  if(SKYBLADE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

set(skyblade_std_headers <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional>
    <set> <string> <string_view> <unordered_map> <utility> <vector>)
set(skyblade_glm_headers <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)
