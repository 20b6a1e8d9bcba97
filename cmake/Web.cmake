# The browser build (the web preset, under Emscripten). SDL2 and Bullet are built from Debian's source
# packages by scripts/web-deps.sh (once, into build/web/deps/) and take the names the desktop build
# finds through pkg-config and SDL2's config, so that the modules link the same way. Neither
# pkg_check_modules nor find_package(SDL2) is called here: under emcmake they find the host's files or
# a port that would be downloaded.

set(web_deps ${CMAKE_BINARY_DIR}/deps)
if(NOT EXISTS ${web_deps}/install/lib/libSDL2.a OR NOT EXISTS ${web_deps}/install/lib/libBulletDynamics.a)
  message(STATUS "Building SDL2 and Bullet for the browser (once; a few minutes)")
  execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/web-deps.sh ${web_deps} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scripts/web-deps.sh could not build SDL2 and Bullet for the browser")
  endif()
endif()
set(web_prefix ${web_deps}/install)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${web_prefix}/lib/libSDL2.a
                      INTERFACE_INCLUDE_DIRECTORIES ${web_prefix}/include/SDL2)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_prefix}/include/bullet)
foreach(lib BulletDynamics BulletCollision LinearMath)  # each needs the ones after it
  target_link_libraries(PkgConfig::BULLET INTERFACE ${web_prefix}/lib/lib${lib}.a)
endforeach()

# GL comes from the browser (render/Gl.h): no loader.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)

# The header-only libraries are Debian's own, seen through a folder of their own so that the rest of the
# host's headers stay out of the cross build.
set(web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm nlohmann stb)
  file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})

# A caught DataError must stay catchable in the page: WebAssembly's own exceptions, which cost nothing
# until one is thrown (Emscripten's default JavaScript ones route every call that may throw through
# JavaScript, several times slower).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
