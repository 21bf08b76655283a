# The site of the web build: one page per program and the index, all static,
# next to the programs' .js and .wasm in NORVIK_WEB_SITE. A page holds its
# script, the sharp canvas's with it; `keys` is the line under the picture.
# The comment lines and indents of the sources stay out of the pages.
function(add_web_page program title keys)
  set(PAGE_PROGRAM ${program})
  set(PAGE_TITLE ${title})
  set(PAGE_KEYS ${keys})
  set(page_source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page.html.in)
  set(sharp_canvas ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sharp_canvas.js)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page_source} ${sharp_canvas})
  file(READ ${sharp_canvas} PAGE_SHARP_CANVAS)
  file(READ ${page_source} page)
  string(CONFIGURE "${page}" page @ONLY)
  string(REGEX REPLACE "\n *//[^\n]*" "" page "${page}")
  string(REGEX REPLACE "\n +" "\n" page "${page}")
  file(CONFIGURE OUTPUT ${NORVIK_WEB_SITE}/${program}.html CONTENT "${page}")
endfunction()

function(add_web_index)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/index.html ${NORVIK_WEB_SITE}/index.html COPYONLY)
endfunction()
