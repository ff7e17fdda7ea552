# What `cmake --install` puts where, and on Windows the zip and the MSI made of it. The Debian
# package is built from the source package in debian/, which installs through this file too.
include(GNUInstallDirs)

set(demo_pictures
  "${PROJECT_SOURCE_DIR}/demo/mars.png" "${PROJECT_SOURCE_DIR}/demo/saturn.png"
  "${PROJECT_SOURCE_DIR}/demo/jupiter.png" "${PROJECT_SOURCE_DIR}/demo/uranus.png"
  "${PROJECT_SOURCE_DIR}/demo/venus.png")

if(WIN32)
  # orbiterra.exe with the pictures beside it: started by a double click, it finds them.
  install(TARGETS orbiterra RUNTIME DESTINATION .)
  # Signed once stripped, when the settings name a certificate (tools/sign.sh): the zip's
  # program and, through tools/make_msi.sh, the MSI's.
  install(CODE "execute_process(COMMAND \"${PROJECT_SOURCE_DIR}/tools/sign.sh\"
                                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/orbiterra.exe\"
                                COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES ${demo_pictures} DESTINATION .)
  configure_file("${PROJECT_SOURCE_DIR}/resources/windows/LIESMICH.txt" "${PROJECT_BINARY_DIR}/LIESMICH.txt"
                 NEWLINE_STYLE CRLF)
  install(FILES "${PROJECT_BINARY_DIR}/LIESMICH.txt" DESTINATION .)
  configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_BINARY_DIR}/LICENSE.txt" NEWLINE_STYLE CRLF)
  install(FILES "${PROJECT_BINARY_DIR}/LICENSE.txt" DESTINATION .)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
    set(package_system windows-32bit)
    set(msi_arch x86)
    set(MSI_PROGRAM_FILES ProgramFilesFolder)
    set(MSI_WIN64 no)
    # Fixed for good: a later version with the same upgrade code replaces this one.
    set(MSI_UPGRADE_CODE D9457981-43E2-4672-9202-B1AF8F8BE68E)
    set(MSI_OTHER_UPGRADE_CODE 31192C24-7DEB-49CD-B0FA-6B0F79CDCF86)
  else()
    set(package_system windows-64bit)
    set(msi_arch x64)
    set(MSI_PROGRAM_FILES ProgramFiles64Folder)
    set(MSI_WIN64 yes)
    set(MSI_UPGRADE_CODE 31192C24-7DEB-49CD-B0FA-6B0F79CDCF86)
    set(MSI_OTHER_UPGRADE_CODE D9457981-43E2-4672-9202-B1AF8F8BE68E)
  endif()

  # The MSI (cmake --build FOLDER --target msi), made with wixl from what `cmake --install`
  # lays out. Its other codes are derived rather than drawn at random, so that two builds of
  # one commit give the same bytes: the components' codes never change, and the product and
  # package codes come from the package's contents (tools/make_msi.sh), so that a package with
  # other contents is another product, which replaces the one installed (a major upgrade).
  set(msi_namespace 7AC8929D-640B-43FA-A656-47124774C885)
  foreach(component Program Pictures Texts StartMenuShortcut)
    string(UUID MSI_GUID_${component} NAMESPACE ${msi_namespace} NAME "component ${component} ${msi_arch}" TYPE SHA1 UPPER)
  endforeach()
  set(msi_folder "${PROJECT_BINARY_DIR}/msi")
  configure_file("${PROJECT_SOURCE_DIR}/resources/windows/orbiterra.wxs" "${msi_folder}/orbiterra.wxs" @ONLY)
  set(msi_file "${PROJECT_BINARY_DIR}/orbiterra-${PROJECT_VERSION}-${package_system}.msi")
  add_custom_target(msi
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${msi_folder}/files"
    COMMAND "${CMAKE_COMMAND}" --install "${PROJECT_BINARY_DIR}" --prefix "${msi_folder}/files" --strip
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/resources/orbiterra.ico" "${msi_folder}/files/"
    COMMAND "${PROJECT_SOURCE_DIR}/tools/make_msi.sh" "${msi_folder}" ${msi_arch} "${msi_file}"
            "Orbiterra ${PROJECT_VERSION}" "${ORBITERRA_COPYRIGHT_HOLDER}"
    WORKING_DIRECTORY "${msi_folder}"
    DEPENDS orbiterra
    COMMENT "Making ${msi_file}"
    VERBATIM)

  # The zip (cmake --build FOLDER --target zip): the stripped program, the pictures and the texts
  # in one folder of the package's name, every entry in the order of its name and dated by the
  # last commit (SOURCE_DATE_EPOCH), whatever order the file system lists them in, so that two
  # builds of one commit give the same bytes.
  set(zip_name "orbiterra-${PROJECT_VERSION}-${package_system}")
  set(zip_folder "${PROJECT_BINARY_DIR}/zip")
  add_custom_target(zip
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${zip_folder}" "${PROJECT_BINARY_DIR}/${zip_name}.zip"
    COMMAND "${CMAKE_COMMAND}" --install "${PROJECT_BINARY_DIR}" --prefix "${zip_folder}/${zip_name}" --strip
    COMMAND "${PROJECT_SOURCE_DIR}/tools/make_zip.sh" "${zip_folder}" "${zip_name}" "${PROJECT_BINARY_DIR}/${zip_name}.zip"
    DEPENDS orbiterra
    COMMENT "Making ${PROJECT_BINARY_DIR}/${zip_name}.zip"
    VERBATIM)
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

  # The globe at the icon theme's sizes, as the artwork tool drew it.
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/linux/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

  # The manual pages as they are: a distribution's packaging compresses them its own way (in
  # Debian, dh_compress).
  install(FILES "${PROJECT_SOURCE_DIR}/resources/man/orbiterra.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES "${PROJECT_SOURCE_DIR}/resources/man/orbiterra.de.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/de/man1" RENAME orbiterra.1)
endif()
