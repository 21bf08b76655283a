# The site of the web build: one page per program and the index, all static,
# next to the programs' .js and .wasm in NOXP_WEB_SITE. A page holds its
# script, the sharp canvas's with it; `keys` is the line under the picture.
function(add_web_page program title keys)
  set(PAGE_PROGRAM ${program})
  set(PAGE_TITLE ${title})
  set(PAGE_KEYS ${keys})
  set(sharp_canvas ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sharp_canvas.js)
  file(READ ${sharp_canvas} PAGE_SHARP_CANVAS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sharp_canvas})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page.html.in ${NOXP_WEB_SITE}/${program}.html @ONLY)
endfunction()

function(add_web_index)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/index.html ${NOXP_WEB_SITE}/index.html COPYONLY)
endfunction()
