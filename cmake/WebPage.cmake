# The page: skyblade.js and skyblade.wasm from the game, skyblade.data packed from data/, and our own
# index.html, manifest, icons and offline worker from web/, all in the build folder to be served as is.

add_executable(skyblade src/app/main_web.cpp)
target_link_libraries(skyblade PRIVATE app_support)
set_target_properties(skyblade PROPERTIES SUFFIX ".js")
# SDL2 built from source calls two of Emscripten's JS helpers that are left out unless named; the @file
# form keeps Ninja from eating the '$' of their names.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_link_options(skyblade PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data")
# The data is packed at link time: a changed data file links the page again.
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET skyblade APPEND PROPERTY LINK_DEPENDS ${data_files})

file(GLOB_RECURSE page_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/web ${CMAKE_SOURCE_DIR}/web/*)
set(page_outputs)
foreach(file IN LISTS page_files)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_target(page ALL DEPENDS ${page_outputs})
add_dependencies(skyblade page)

# The page's frames in a loop of their own under Node (bench/web/page-bench.mjs runs it): the host's
# files as they are, the data read in place.
add_executable(opening-bench bench/web/opening_frames.cpp)
target_link_libraries(opening-bench PRIVATE app_support)
set_target_properties(opening-bench PROPERTIES SUFFIX ".js")
target_link_options(opening-bench PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
