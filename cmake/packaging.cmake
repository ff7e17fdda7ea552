# What `cmake --install` puts where, and the packages CPack makes of it: a Debian package on
# Linux, a zip on Windows.
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME orbiterra)
set(CPACK_PACKAGE_VENDOR "Orbiterra")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Five planets of the solar system with their data and pictures, in German")
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(demo_pictures
  "${PROJECT_SOURCE_DIR}/demo/mars.png" "${PROJECT_SOURCE_DIR}/demo/saturn.png"
  "${PROJECT_SOURCE_DIR}/demo/jupiter.png" "${PROJECT_SOURCE_DIR}/demo/uranus.png"
  "${PROJECT_SOURCE_DIR}/demo/venus.png")

if(WIN32)
  # orbiterra.exe with the pictures beside it: started by a double click, it finds them.
  install(TARGETS orbiterra RUNTIME DESTINATION .)
  install(FILES ${demo_pictures} DESTINATION .)
  configure_file("${PROJECT_SOURCE_DIR}/resources/windows/LIESMICH.txt" "${PROJECT_BINARY_DIR}/LIESMICH.txt"
                 NEWLINE_STYLE CRLF)
  install(FILES "${PROJECT_BINARY_DIR}/LIESMICH.txt" DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
    set(CPACK_SYSTEM_NAME windows-32bit)
  else()
    set(CPACK_SYSTEM_NAME windows-64bit)
  endif()
else()
  set(ORBITERRA_PICTURE_DIR "${CMAKE_INSTALL_FULL_DATADIR}/orbiterra/pictures")
  install(TARGETS orbiterra RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES ${demo_pictures} DESTINATION "${CMAKE_INSTALL_DATADIR}/orbiterra/pictures")
  configure_file("${PROJECT_SOURCE_DIR}/resources/linux/org.orbiterra.Orbiterra.desktop.in"
                 "${PROJECT_BINARY_DIR}/org.orbiterra.Orbiterra.desktop" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/org.orbiterra.Orbiterra.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  configure_file("${PROJECT_SOURCE_DIR}/resources/linux/org.orbiterra.Orbiterra.metainfo.xml"
                 "${PROJECT_BINARY_DIR}/org.orbiterra.Orbiterra.metainfo.xml" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/org.orbiterra.Orbiterra.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

  # The globe at the icon theme's sizes, drawn by the artwork tool at build time.
  set(theme_icons "${PROJECT_BINARY_DIR}/theme-icons")
  add_custom_command(
    OUTPUT "${theme_icons}/256x256/apps/orbiterra.png"
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:orbiterra-artwork> --theme-icons "${theme_icons}"
    DEPENDS orbiterra-artwork
    COMMENT "Drawing the theme icons")
  add_custom_target(theme_icons ALL DEPENDS "${theme_icons}/256x256/apps/orbiterra.png")
  install(DIRECTORY "${theme_icons}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orbiterra developers")
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  # The dependencies come from the libraries the binary links, not from a typed list.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
