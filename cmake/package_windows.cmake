# The Windows packages, made by `cpack` in a Windows build directory: a ZIP
# and a 64-bit NSIS installer (nsis/NSIS.template.in beside this file), each
# holding dorva.exe, README.txt, the manual as text (dorva.txt) and the
# licence (LICENSE.txt). The text files have CR LF line ends.
# Included from CMakeLists.txt in place of the Debian package.

install(TARGETS dorva RUNTIME DESTINATION .)

set(DORVA_TEXT_DIR ${CMAKE_BINARY_DIR}/package-text)
set(DORVA_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake)
set(DORVA_TEXTS ${DORVA_TEXT_DIR}/README.txt)
# README.txt is the Windows user's own text, not the project's README.md.
add_custom_command(OUTPUT ${DORVA_TEXT_DIR}/README.txt
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/data/windows/README.txt
          -DOUT=${DORVA_TEXT_DIR}/README.txt -DVERSION=${PROJECT_VERSION} -P ${DORVA_TEXT_SCRIPT}
  DEPENDS ${PROJECT_SOURCE_DIR}/data/windows/README.txt ${DORVA_TEXT_SCRIPT})

find_program(DORVA_GROFF groff)
if(DORVA_GROFF)
  list(APPEND DORVA_TEXTS ${DORVA_TEXT_DIR}/dorva.txt)
  add_custom_command(OUTPUT ${DORVA_TEXT_DIR}/dorva.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/man/dorva.1 -DOUT=${DORVA_TEXT_DIR}/dorva.txt
            -DGROFF=${DORVA_GROFF} -P ${DORVA_TEXT_SCRIPT}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/dorva.1 ${DORVA_TEXT_SCRIPT})
else()
  message(WARNING "groff not found: the packages leave out the manual")
endif()

# The installer shows the licence before it installs.
set(CPACK_DORVA_LICENSE_FILE "")
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  list(APPEND DORVA_TEXTS ${DORVA_TEXT_DIR}/LICENSE.txt)
  add_custom_command(OUTPUT ${DORVA_TEXT_DIR}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=${DORVA_TEXT_DIR}/LICENSE.txt
            -P ${DORVA_TEXT_SCRIPT}
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${DORVA_TEXT_SCRIPT})
  set(CPACK_DORVA_LICENSE_FILE ${DORVA_TEXT_DIR}/LICENSE.txt)
else()
  message(WARNING "no LICENSE in ${PROJECT_SOURCE_DIR}: the packages leave out the licence")
endif()
add_custom_target(dorva_package_texts ALL DEPENDS ${DORVA_TEXTS})
install(FILES ${DORVA_TEXTS} DESTINATION .)

set(CPACK_PACKAGE_NAME dorva)
set(CPACK_PACKAGE_VENDOR dorva)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Morse-code (CW) receiving practice files")
set(CPACK_PACKAGE_INSTALL_DIRECTORY dorva)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY dorva)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_PACKAGE_NAME dorva)
set(CPACK_NSIS_DISPLAY_NAME "dorva ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_COMPRESSOR lzma)
# The installer's and the uninstaller's icon: dorva's own.
set(CPACK_DORVA_ICON_FILE ${PROJECT_SOURCE_DIR}/data/icon/dorva.ico)
# The folder in Documents that the Start-menu entry opens dorva in.
set(CPACK_DORVA_PRACTICE_FOLDER dorva)
# cpack looks for the installer's script here before its own.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
include(CPack)
