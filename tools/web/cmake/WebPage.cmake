# The browser build's page: index.html (the page of app/web), fletch.js, fletch.wasm and
# fletch.data (the assets, preloaded into the page's file system at /assets, where the game
# looks beside its executable).
set_target_properties(fletch PROPERTIES SUFFIX ".html")
set(_web "${CMAKE_SOURCE_DIR}/app/web")
target_link_options(fletch PRIVATE
  "--shell-file=${_web}/shell.html"
  "--pre-js=${_web}/page.js"
  "--js-library=${_web}/library.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # The page hands the store's updates to the game's code from IndexedDB's callbacks, through
  # the heap.
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  # SDL's audio calls autoResumeAudioContext and dynCall from its own JavaScript; Emscripten
  # leaves them out unless asked (the names begin with $, hence a file).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl-audio-functions.json"
  # Emscripten 3.1.6's HTML minifier crashes on an optimised link.
  -sMINIFY_HTML=0)
set_property(TARGET fletch APPEND PROPERTY LINK_DEPENDS "${_web}/shell.html" "${_web}/page.js"
                                                         "${_web}/library.js")
# Copied, not renamed: a fletch.html left in place tells the next build the link is current.
add_custom_command(TARGET fletch POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy fletch.html index.html
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
