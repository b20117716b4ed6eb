# What `cmake --install` puts where, under the install prefix (/usr for the
# Debian package that scripts/build-deb.sh makes from it): the programs, the
# menu entry and its icons, the manual pages and the bash completion.
include(GNUInstallDirs)
set(GC_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

foreach(program greetcard greetcard-render greetcard-serve)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # Each program's manual page, with the release's version in its footer
    # (tests/package/installed_deb.sh fails a package that lacks one).
    if(EXISTS ${GC_PACKAGING}/man/${program}.1)
      configure_file(${GC_PACKAGING}/man/${program}.1 ${CMAKE_BINARY_DIR}/man/${program}.1 @ONLY)
      install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    else()
      message(WARNING "${program} has no manual page: write packaging/man/${program}.1")
    endif()
  endif()
endforeach()

if(TARGET greetcard)
  install(FILES ${GC_PACKAGING}/greetcard.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${GC_PACKAGING}/icons/greetcard-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME greetcard.png)
  endforeach()
endif()
install(FILES ${GC_PACKAGING}/bash-completion/greetcard-render
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The caption's fonts with their licences (cmake/fonts.cmake) in
# /usr/share/greetcard/fonts, where the programs in /usr/bin look for them.
if(GREETCARD_FONT_FILES)
  install(FILES ${GREETCARD_FONT_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/greetcard/fonts)
endif()
