# The message catalogues of the commands' texts (po/it.po, po/en.po): msgfmt
# checks and compiles each into locale/LANG/LC_MESSAGES/dorva.mo in the build
# directory, where the tests find them ($TEXTDOMAINDIR) and from where the
# Linux install takes them; the same .mo files become byte tables compiled
# into dorva (cmake/embed_catalogues.cmake), for Windows, which has no
# gettext, and for the sheet's Italian in the C locale.
# Where gettext's msgfmt is not installed (a machine that only builds and
# runs dorva), a native build compiles the catalogues with po_compile, a small
# program of the build's own; a cross build needs msgfmt.
find_program(DORVA_MSGFMT msgfmt)
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(dorva_po_compile ${PROJECT_SOURCE_DIR}/cmake/po_compile.cc)
endif()
if(DORVA_MSGFMT)
  set(DORVA_PO_COMPILE ${DORVA_MSGFMT} --check -o)
  set(DORVA_PO_COMPILE_DEPENDS "")
elseif(NOT CMAKE_CROSSCOMPILING)
  message(STATUS "msgfmt not found: the catalogues are compiled by cmake/po_compile.cc")
  set(DORVA_PO_COMPILE $<TARGET_FILE:dorva_po_compile>)
  set(DORVA_PO_COMPILE_DEPENDS dorva_po_compile)
else()
  message(FATAL_ERROR "msgfmt is needed to compile the catalogues (Debian's package gettext)")
endif()
set(DORVA_LANGUAGES it en)
set(DORVA_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
set(DORVA_CATALOGUE_FILES "")
foreach(language ${DORVA_LANGUAGES})
  set(mo ${DORVA_LOCALE_DIR}/${language}/LC_MESSAGES/dorva.mo)
  add_custom_command(OUTPUT ${mo}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${DORVA_LOCALE_DIR}/${language}/LC_MESSAGES
                     COMMAND ${DORVA_PO_COMPILE} ${mo} ${PROJECT_SOURCE_DIR}/po/${language}.po
                     DEPENDS ${PROJECT_SOURCE_DIR}/po/${language}.po ${DORVA_PO_COMPILE_DEPENDS}
                     COMMENT "Compiling the catalogue po/${language}.po")
  list(APPEND DORVA_CATALOGUE_FILES ${mo})
endforeach()
set(DORVA_CATALOGUE_SOURCE ${CMAKE_BINARY_DIR}/catalogues.cc)
add_custom_command(OUTPUT ${DORVA_CATALOGUE_SOURCE}
                   COMMAND ${CMAKE_COMMAND} -DOUTPUT=${DORVA_CATALOGUE_SOURCE}
                           -DITALIAN=${DORVA_LOCALE_DIR}/it/LC_MESSAGES/dorva.mo
                           -DENGLISH=${DORVA_LOCALE_DIR}/en/LC_MESSAGES/dorva.mo
                           -P ${PROJECT_SOURCE_DIR}/cmake/embed_catalogues.cmake
                   DEPENDS ${DORVA_CATALOGUE_FILES} ${PROJECT_SOURCE_DIR}/cmake/embed_catalogues.cmake
                           ${PROJECT_SOURCE_DIR}/cmake/byte_table.cmake
                   COMMENT "Compiling the catalogues into dorva")
target_sources(dorva_core PRIVATE ${DORVA_CATALOGUE_SOURCE})
