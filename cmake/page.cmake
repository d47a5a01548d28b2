# The gallery page: its sources under page/ (page/sources.cmake) assembled into one index.html
# beside the program, which opens it from its working directory, so that build/ runs as it is.
# A CMake script does the work with esbuild, which bundles the page's ES modules into one
# classic script (Debian's package esbuild; scripts/install-build-deps.sh installs it).
include(${PROJECT_SOURCE_DIR}/page/sources.cmake)
set(GALLERY_PAGE ${CMAKE_BINARY_DIR}/index.html)
find_program(GALLERY_ESBUILD esbuild REQUIRED)

file(GLOB_RECURSE page_scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/page/scripts/*.js)
set(page_inputs ${PROJECT_SOURCE_DIR}/page/sources.cmake ${PROJECT_SOURCE_DIR}/page/${GALLERY_PAGE_SHELL}
                ${PROJECT_SOURCE_DIR}/cmake/assemble_page.cmake ${page_scripts})
foreach(source IN LISTS GALLERY_PAGE_STYLES GALLERY_PAGE_MARKUP)
  list(APPEND page_inputs ${PROJECT_SOURCE_DIR}/page/${source})
endforeach()

add_custom_command(OUTPUT ${GALLERY_PAGE}
                   COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${PROJECT_SOURCE_DIR}/page
                           -DOUTPUT=${GALLERY_PAGE} -DESBUILD=${GALLERY_ESBUILD}
                           -P ${PROJECT_SOURCE_DIR}/cmake/assemble_page.cmake
                   DEPENDS ${page_inputs}
                   COMMENT "Assembling the gallery page index.html"
                   VERBATIM)
add_custom_target(companion_page ALL DEPENDS ${GALLERY_PAGE})
