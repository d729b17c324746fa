# Installation and the .deb on Linux: the binary, its man page (compressed, as
# Debian installs manual pages), the commands' message catalogues, the menu
# entry and its icon in the hicolor theme, the licence as a machine-readable
# copyright file, the changelog, and the one lintian override. `cpack -G DEB` in the build directory makes the
# package; tests/install/check builds it, runs lintian on it and installs it.
include(GNUInstallDirs)

# gzip -9n: the highest level, and no name or time stamp in the header, so that
# the same sources give the same package bytes.
function(dorva_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9nc ${source} > ${output}
                     DEPENDS ${source}
                     COMMENT "Compressing ${source}")
endfunction()
set(DORVA_MAN_GZ ${CMAKE_BINARY_DIR}/dorva.1.gz)
set(DORVA_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/changelog.gz)
dorva_gzip(${PROJECT_SOURCE_DIR}/man/dorva.1 ${DORVA_MAN_GZ})
dorva_gzip(${PROJECT_SOURCE_DIR}/data/deb/changelog ${DORVA_CHANGELOG_GZ})
add_custom_target(dorva_compressed_docs ALL DEPENDS ${DORVA_MAN_GZ} ${DORVA_CHANGELOG_GZ})

install(TARGETS dorva RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DORVA_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/deb/copyright ${DORVA_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES data/deb/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME dorva)
install(FILES data/dorva.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The commands' catalogues, where dorva looks for them: share/locale beside
# the binary's bin/.
foreach(language ${DORVA_LANGUAGES})
  install(FILES ${DORVA_LOCALE_DIR}/${language}/LC_MESSAGES/dorva.mo
          DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
foreach(size 16 24 32 48 64 128 256)
  install(FILES data/icon/dorva-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME dorva.png)
endforeach()

set(CPACK_PACKAGE_NAME dorva)
set(CPACK_PACKAGE_VENDOR "dorva")
# A role address: the project has no public one yet (see the lintian override).
set(CPACK_PACKAGE_CONTACT "dorva maintainers <dorva@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Morse-code (CW) receiving practice files")
set(CPACK_PACKAGE_DESCRIPTION "\
dorva asks a few questions in a full-screen Italian dialogue and writes one
plain-text practice file of 48 character groups for Morse-code receiving
practice: a final exam of letter and digit groups, groups from a chosen set
of characters, or random groups of 2 to 9 characters.")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The C++ runtime is linked statically, so the C library is all that the
# binary needs; dpkg-shlibdeps works out its version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dorva play loads ALSA's library only when it plays on the sound card, so the
# dialogue and --wav run without it: recommended, not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
