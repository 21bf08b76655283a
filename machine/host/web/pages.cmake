# The site of the web build: one page per program and the index, all static,
# next to the programs' .js and .wasm in NORVIK_WEB_SITE.
function(add_web_page program title)
  set(PAGE_PROGRAM ${program})
  set(PAGE_TITLE ${title})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page.html.in ${NORVIK_WEB_SITE}/${program}.html @ONLY)
endfunction()

function(add_web_index)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/index.html ${NORVIK_WEB_SITE}/index.html COPYONLY)
endfunction()
