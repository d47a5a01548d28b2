# Read by CPack once per generator: the installer's name says what it is and which version it
# installs; the portable ZIP keeps the name it has always had.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "gallery-windows-x64")
endif()
