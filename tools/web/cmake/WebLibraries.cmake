# The libraries of the browser build, as tools/web/build leaves them in build/web-deps: static
# WebAssembly builds of Debian's SDL2, SDL2_ttf (with FreeType), SDL2_image, SDL2_mixer and
# Bullet, and Debian's header-only glm, fmt, nlohmann/json and CLI11. They are named with the
# targets the desktop's find_package calls give, so the rest of the build is the same. Their
# own CMake files are not used: static SDL installs name their targets X-static, SDL2_image's
# asks for libpng although stb_image reads our PNGs, and the Bullet finder wants BulletSoftBody.
set(FLETCH_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
    "Where tools/web/build put the web build's libraries")
set(_prefix "${FLETCH_WEB_DEPS}/prefix")
if(NOT EXISTS "${_prefix}/lib/libSDL2.a" OR NOT EXISTS "${FLETCH_WEB_DEPS}/headers/glm")
  message(FATAL_ERROR "The web build's libraries are missing from ${FLETCH_WEB_DEPS}: "
                      "run tools/web/build")
endif()

function(fletch_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${_prefix}/lib/${file}")
  target_include_directories(${target} INTERFACE "${_prefix}/include" "${_prefix}/include/SDL2")
  if(ARGN)
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

fletch_web_library(SDL2::SDL2 libSDL2.a)
fletch_web_library(fletch_web_freetype libfreetype.a)
fletch_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 fletch_web_freetype)
fletch_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
fletch_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)

set(BULLET_INCLUDE_DIRS "${_prefix}/include/bullet")
set(BULLET_LIBRARIES "${_prefix}/lib/libBulletDynamics.a" "${_prefix}/lib/libBulletCollision.a"
                     "${_prefix}/lib/libLinearMath.a")

# Header-only: a folder that holds only them.
foreach(lib glm::glm fmt::fmt nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${lib} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${lib} SYSTEM INTERFACE "${FLETCH_WEB_DEPS}/headers")
endforeach()
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

# The game catches exceptions (a failed step is logged, the loop goes on). The folder of the
# web build's own headers stands in for what Emscripten's libc++ lacks (<coroutine>).
add_compile_options(-fexceptions "-I${CMAKE_SOURCE_DIR}/tools/web/include")
add_link_options(-fexceptions)
