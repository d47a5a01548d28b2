# Assembles the gallery page: the scripts bundled from their entry module by esbuild into one
# classic script (an IIFE: module scripts do not load from disk), and that script, the styles and
# the markup that page/sources.cmake lists put in their places in page/shell.html, make one
# self-contained index.html. The same sources give the same bytes, from any build folder: esbuild
# runs in the page folder and names the sources in its output relative to it, and writes no
# source map.
#   cmake -DPAGE_DIR=<the page folder> -DOUTPUT=<index.html> -DESBUILD=<esbuild>
#         [-DMETAFILE=<the bundle's import graph, JSON>] -P assemble_page.cmake
cmake_minimum_required(VERSION 3.25)
include(${PAGE_DIR}/sources.cmake)

# The sources' texts one after another, a blank line between two.
function(gallery_join_sources out)
  set(joined "")
  foreach(source IN LISTS ARGN)
    file(READ ${PAGE_DIR}/${source} text)
    if(NOT joined STREQUAL "")
      string(APPEND joined "\n")
    endif()
    string(APPEND joined "${text}")
  endforeach()
  # The shell gives the last line its end.
  string(REGEX REPLACE "\n$" "" joined "${joined}")
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

set(bundle "${OUTPUT}.script.js")
set(esbuild_options --bundle --format=iife --charset=utf8 --log-level=warning --outfile=${bundle})
if(METAFILE)
  list(APPEND esbuild_options --metafile=${METAFILE})
endif()
execute_process(COMMAND ${ESBUILD} ${GALLERY_PAGE_ENTRY} ${esbuild_options}
                WORKING_DIRECTORY ${PAGE_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "esbuild could not bundle the page's scripts (${status})")
endif()
file(READ ${bundle} scripts)
file(REMOVE ${bundle})
string(REGEX REPLACE "\n$" "" scripts "${scripts}")

gallery_join_sources(styles ${GALLERY_PAGE_STYLES})
gallery_join_sources(markup ${GALLERY_PAGE_MARKUP})
file(READ ${PAGE_DIR}/${GALLERY_PAGE_SHELL} page)
# The scripts go in last, so that no text of theirs is taken for a place in the shell.
string(REPLACE "@GALLERY_STYLES@" "${styles}" page "${page}")
string(REPLACE "@GALLERY_MARKUP@" "${markup}" page "${page}")
string(REPLACE "@GALLERY_SCRIPTS@" "${scripts}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
