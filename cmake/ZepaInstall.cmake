# Installation (cmake --install, make install, make package): the application directory goes to
# <prefix>/lib/zepa as a complete, read-only copy of build/app (programs, Asm/, Hardware/, Info/,
# Template/, Projects/Examples/, ZEPA.INI.default), marked by the file INSTALLED so that the programs keep
# each user's ZEPA.INI in $XDG_CONFIG_HOME/zepa/. The programs a user starts are linked into
# <prefix>/bin; the desktop entry, icon, MIME types, AppStream metainfo and manual pages go where the
# desktop and man find them.

set(ZEPA_INSTALL_APPDIR lib/zepa)
set(ZEPA_DESKTOP_ID org.pelm.zepa)
# udev reads its rules from /usr/lib/udev/rules.d (a package) or /etc/udev/rules.d (a local install).
set(ZEPA_UDEV_RULES_DIR lib/udev/rules.d CACHE STRING "Where udev rules are installed, relative to the prefix")

foreach(program zepa zepa-run DisAssembler pelminst pelmio zepa_ftd2xx)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${ZEPA_INSTALL_APPDIR} LIBRARY DESTINATION ${ZEPA_INSTALL_APPDIR})
  endif()
endforeach()
if(TARGET MPASMWIN)
  install(TARGETS MPASMWIN RUNTIME DESTINATION ${ZEPA_INSTALL_APPDIR}/Asm)
endif()

# The shipped content comes from the sources, not from build/app, where running ZEPA leaves settings and
# build outputs; the HWX files are generated at build time, so Hardware/ is taken from build/app.
foreach(folder ${ZEPA_APP_CONTENT_FOLDERS})
  if(NOT folder STREQUAL "Hardware")
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/share/${folder} DESTINATION ${ZEPA_INSTALL_APPDIR})
  endif()
endforeach()
install(DIRECTORY ${ZEPA_APP_DIR}/Hardware DESTINATION ${ZEPA_INSTALL_APPDIR}
        FILES_MATCHING PATTERN "*.HWX" PATTERN "*.HEX")
# The installed example comes built: its directory is read-only, so opening it must not need a build.
# It is built as zepa builds it, by a project session of zepa-run, in a copy outside build/app.
if(TARGET zepa-run AND TARGET MPASMWIN)
  set(example_dir ${CMAKE_BINARY_DIR}/example)
  set(example_outputs)
  foreach(ext COD ERR HEX LST XRF)
    list(APPEND example_outputs ${example_dir}/Example.${ext})
  endforeach()
  add_custom_command(OUTPUT ${example_outputs}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${example_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${example_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/share/Projects/Examples/Example.ASM
            ${CMAKE_SOURCE_DIR}/share/Projects/Examples/Example.ZPP ${example_dir}
    COMMAND $<TARGET_FILE:zepa-run> --project ${example_dir}/Example.ZPP --demo --app-dir ${ZEPA_APP_DIR} build > ${example_dir}/build.log 2>&1
    DEPENDS zepa-run MPASMWIN app_zepa_ini ${CMAKE_SOURCE_DIR}/share/Projects/Examples/Example.ASM
            ${CMAKE_SOURCE_DIR}/share/Projects/Examples/Example.ZPP
    COMMENT "Building the example project for the installation")
  add_custom_target(zepa_installed_example ALL DEPENDS ${example_outputs})
  install(FILES ${example_outputs} DESTINATION ${ZEPA_INSTALL_APPDIR}/Projects/Examples)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/share/ZEPA.INI.default DESTINATION ${ZEPA_INSTALL_APPDIR})
install(FILES ${CMAKE_SOURCE_DIR}/share/desktop/INSTALLED DESTINATION ${ZEPA_INSTALL_APPDIR})

# <prefix>/bin/<program> -> ../lib/zepa/<program>: the programs still see their application directory.
foreach(program zepa zepa-run DisAssembler pelminst)
  if(TARGET ${program})
    install(CODE "
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
      message(STATUS \"Installing: \${link}\")
      file(CREATE_LINK \"../${ZEPA_INSTALL_APPDIR}/${program}\" \"\${link}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/bin/${program}\")")
  endif()
endforeach()

# Desktop integration.
install(FILES share/desktop/${ZEPA_DESKTOP_ID}.desktop DESTINATION share/applications)
install(FILES share/desktop/${ZEPA_DESKTOP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES share/desktop/${ZEPA_DESKTOP_ID}.mime.xml DESTINATION share/mime/packages RENAME ${ZEPA_DESKTOP_ID}.xml)
install(FILES share/desktop/zepa.svg DESTINATION share/icons/hicolor/scalable/apps)

# Manual pages, compressed as Debian wants them (gzip -n: the same bytes on every build).
set(ZEPA_MAN_PAGES zepa.1 zepa-run.1 DisAssembler.1 pelminst.1)
set(man_outputs)
foreach(page ${ZEPA_MAN_PAGES})
  set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/share/man/${page} > ${out}
    DEPENDS ${CMAKE_SOURCE_DIR}/share/man/${page}
    VERBATIM)
  list(APPEND man_outputs ${out})
endforeach()
add_custom_target(zepa_man_pages ALL DEPENDS ${man_outputs})
install(FILES ${man_outputs} DESTINATION share/man/man1)

# The Debian changelog, compressed as for the manual pages.
set(changelog_gz ${CMAKE_BINARY_DIR}/man/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/share/desktop/changelog > ${changelog_gz}
  DEPENDS ${CMAKE_SOURCE_DIR}/share/desktop/changelog
  VERBATIM)
add_custom_target(zepa_changelog ALL DEPENDS ${changelog_gz})
install(FILES README.md share/desktop/copyright ${changelog_gz} DESTINATION share/doc/zepa)

# Whatever udev rules the equipment needs (share/udev/*.rules).
file(GLOB zepa_udev_rules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/share/udev/*.rules)
if(zepa_udev_rules)
  install(FILES ${zepa_udev_rules} DESTINATION ${ZEPA_UDEV_RULES_DIR})
endif()

# make package: a .deb for Debian and Ubuntu, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zepa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR PELM)
set(CPACK_PACKAGE_CONTACT "PELM <zepa@pelm.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "development and debugging environment for 8-bit PIC microcontrollers")
set(CPACK_PACKAGE_DESCRIPTION
    "ZEPA assembles PIC12/PIC16 projects with gputils, loads them into the VX\nAlpha, VX Beta and VXUSB emulators or the XICD-TK in-circuit debugger\n(simulated ones included) and debugs them: run, step, breaks, trace,\nsource, memory, register and watch windows. zepa-run drives the same\nsessions without windows; DisAssembler turns Intel HEX files into\nassembler source.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shared libraries come from dpkg-shlibdeps; the assembler is a program.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gputils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gpsim")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
