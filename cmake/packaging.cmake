# What "cmake --install" puts where, and the packages the target "package" makes from it:
#   Windows (cross-built): gallery-<version>-windows-x64-setup.exe (NSIS) and
#                          gallery-<version>-windows-x64.zip
#   Linux:                 gallery_<version>_amd64.deb
# The program opens index.html (the page the build assembles from page/) from its working
# folder, so on every system the page is installed in the program's own folder and every way
# of starting it starts it there.

set(CPACK_PACKAGE_NAME gallery)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Gallery developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Browse the pictures beneath your Desktop folder in the web browser")
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_STRIP_FILES ON)
set(GALLERY_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

if(WIN32)
  # gallery.exe carries its icon, an application manifest (long paths, no elevation) and its
  # version.
  enable_language(RC)
  target_sources(gallery PRIVATE ${GALLERY_PACKAGING}/windows/gallery.rc)
  set_property(SOURCE ${GALLERY_PACKAGING}/windows/gallery.rc APPEND PROPERTY COMPILE_DEFINITIONS
               GALLERY_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
               GALLERY_VERSION_MINOR=${PROJECT_VERSION_MINOR}
               GALLERY_VERSION_PATCH=${PROJECT_VERSION_PATCH}
               GALLERY_VERSION=${PROJECT_VERSION})
  if(MSVC)
    # The manifest comes from the resource script; the linker would add a second one.
    target_link_options(gallery PRIVATE /MANIFEST:NO)
  endif()

  install(TARGETS gallery RUNTIME DESTINATION .)
  install(FILES ${GALLERY_PAGE} ${GALLERY_PACKAGING}/windows/README.txt DESTINATION .)

  # The installer: per user, into %LOCALAPPDATA%\Programs\Gallery, from the project's own
  # script template (cmake/nsis/NSIS.template.in), which makes a 64-bit installer.
  list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_NSIS_DISPLAY_NAME Gallery)
  set(CPACK_NSIS_PACKAGE_NAME Gallery)
  set(CPACK_NSIS_MUI_ICON ${GALLERY_PACKAGING}/icons/gallery.ico)
  set(CPACK_NSIS_MUI_UNIICON ${GALLERY_PACKAGING}/icons/gallery.ico)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # One name per generator: the setup program and the portable ZIP.
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_file_names.cmake)
  set(CPACK_PACKAGE_FILE_NAME gallery-${PROJECT_VERSION}-windows-x64)
else()
  # Hardened as Debian builds its programs: checked buffer calls, and relocations resolved and
  # made read-only at start-up. The sanitizers do their own checking.
  if(NOT GALLERY_SANITIZE)
    target_compile_definitions(gallery_core PUBLIC $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(gallery PRIVATE -Wl,-z,relro,-z,now)
  endif()

  # The program and its page together in lib/gallery; the command "gallery" starts it there.
  install(TARGETS gallery RUNTIME DESTINATION lib/gallery)
  install(FILES ${GALLERY_PAGE} DESTINATION lib/gallery)
  install(PROGRAMS ${GALLERY_PACKAGING}/linux/gallery DESTINATION bin)
  install(FILES ${GALLERY_PACKAGING}/linux/gallery.desktop DESTINATION share/applications)
  install(FILES ${GALLERY_PACKAGING}/icons/gallery.svg
          DESTINATION share/icons/hicolor/scalable/apps)
  install(FILES ${GALLERY_PACKAGING}/linux/copyright DESTINATION share/doc/gallery)

  # The manual page and the change log carry the version; Debian keeps both compressed,
  # without a time stamp. The release date honours SOURCE_DATE_EPOCH.
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Gallery developers <gallery@example.org>")
  string(TIMESTAMP GALLERY_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(generated ${CMAKE_BINARY_DIR}/packaging)
  configure_file(${GALLERY_PACKAGING}/linux/changelog.in ${generated}/changelog @ONLY)
  configure_file(${GALLERY_PACKAGING}/linux/gallery.1.in ${generated}/gallery.1 @ONLY)
  find_program(GZIP gzip REQUIRED)
  foreach(document changelog gallery.1)
    add_custom_command(OUTPUT ${generated}/${document}.gz
                       COMMAND ${GZIP} -9nkf ${document}
                       WORKING_DIRECTORY ${generated}
                       DEPENDS ${generated}/${document})
    list(APPEND compressed ${generated}/${document}.gz)
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed})
  install(FILES ${generated}/changelog.gz DESTINATION share/doc/gallery)
  install(FILES ${generated}/gallery.1.gz DESTINATION share/man/man1)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the program links, as dpkg-shlibdeps finds them, and xdg-open for the page.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS xdg-utils)
  set(CPACK_PACKAGE_DESCRIPTION
      "Gallery lists the folders and pictures beneath your Desktop folder for its\n"
      "page, which it opens in your web browser. Browse folders, open pictures, zoom\n"
      "and run a slideshow. The program reads names only, writes nothing and keeps\n"
      "nothing, and it answers only pages opened from this computer, over localhost.")
  string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
endif()

include(CPack)
