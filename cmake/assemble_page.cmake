# Assembles the gallery page: the sources that page/sources.cmake lists, put in their places in
# page/shell.html, make one self-contained index.html. The same sources give the same bytes.
#   cmake -DPAGE_DIR=<the page folder> -DOUTPUT=<index.html> -P assemble_page.cmake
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

gallery_join_sources(styles ${GALLERY_PAGE_STYLES})
gallery_join_sources(markup ${GALLERY_PAGE_MARKUP})
gallery_join_sources(scripts ${GALLERY_PAGE_SCRIPTS})
file(READ ${PAGE_DIR}/${GALLERY_PAGE_SHELL} page)
# The scripts go in last, so that no text of theirs is taken for a place in the shell.
string(REPLACE "@GALLERY_STYLES@" "${styles}" page "${page}")
string(REPLACE "@GALLERY_MARKUP@" "${markup}" page "${page}")
string(REPLACE "@GALLERY_SCRIPTS@" "${scripts}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
