# Installation and the Debian package (CPack DEB): the program folder under /opt/quorvex (binaries with data/,
# Templates/, ARC/ and doc/ (the user's manual) beside them, read-only: the program writes only into the user's data folder), links in
# /usr/bin, the desktop entry, the icon in the hicolor theme, the AppStream metainfo and the case files' type.

set(QVX_INSTALL_PROGRAM_DIR opt/quorvex)
set(QVX_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(QVX_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)

install(TARGETS quorvex quorvex-cli RUNTIME DESTINATION ${QVX_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${QVX_PROGRAM_DIR}/data ${QVX_PROGRAM_DIR}/Templates ${QVX_PROGRAM_DIR}/ARC ${QVX_PROGRAM_DIR}/doc
    DESTINATION ${QVX_INSTALL_PROGRAM_DIR})

# /usr/bin/quorvex and /usr/bin/quorvex-cli: links into the program folder. The program finds its folder
# through the link, by the path of the running binary.
file(MAKE_DIRECTORY ${QVX_PACKAGE_FILES}/bin)
foreach(program quorvex quorvex-cli)
    file(CREATE_LINK /${QVX_INSTALL_PROGRAM_DIR}/${program} ${QVX_PACKAGE_FILES}/bin/${program} SYMBOLIC)
    install(FILES ${QVX_PACKAGE_FILES}/bin/${program} DESTINATION usr/bin)
endforeach()

install(FILES ${QVX_DIST_DIR}/org.quorvex.Quorvex.desktop DESTINATION usr/share/applications)
configure_file(${QVX_DIST_DIR}/org.quorvex.Quorvex.metainfo.xml ${QVX_PACKAGE_FILES}/org.quorvex.Quorvex.metainfo.xml
    @ONLY)
install(FILES ${QVX_PACKAGE_FILES}/org.quorvex.Quorvex.metainfo.xml DESTINATION usr/share/metainfo)
install(FILES ${QVX_DIST_DIR}/quorvex-case.xml DESTINATION usr/share/mime/packages RENAME quorvex.xml)
install(FILES ${QVX_DIST_DIR}/quorvex.svg DESTINATION usr/share/icons/hicolor/scalable/apps)
install(FILES ${QVX_DIST_DIR}/copyright DESTINATION usr/share/doc/quorvex)
install(FILES ${QVX_DIST_DIR}/lintian-overrides DESTINATION usr/share/lintian/overrides RENAME quorvex)

# The PNG sizes of the icon, drawn from the SVG by librsvg's converter; Debian's changelog and the manual pages,
# compressed as Debian's tools do it (gzip -9n: no name, no time, so the package builds the same each time).
set(QVX_ICON_SIZES 16 22 24 32 48 64 128 256)
include(QvxPackagingTools)
qvx_find_packaging_tools()
if(QVX_RSVG_CONVERT AND QVX_GZIP)
    set(icon_outputs)
    foreach(size ${QVX_ICON_SIZES})
        set(png ${QVX_PACKAGE_FILES}/icons/${size}x${size}/quorvex.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${QVX_PACKAGE_FILES}/icons/${size}x${size}
            COMMAND ${QVX_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QVX_DIST_DIR}/quorvex.svg
            DEPENDS ${QVX_DIST_DIR}/quorvex.svg
            VERBATIM)
        list(APPEND icon_outputs ${png})
        install(FILES ${png} DESTINATION usr/share/icons/hicolor/${size}x${size}/apps)
    endforeach()
    configure_file(${QVX_DIST_DIR}/changelog.in ${QVX_PACKAGE_FILES}/changelog @ONLY)
    add_custom_command(OUTPUT ${QVX_PACKAGE_FILES}/changelog.gz
        COMMAND ${QVX_GZIP} -9nkf ${QVX_PACKAGE_FILES}/changelog
        DEPENDS ${QVX_PACKAGE_FILES}/changelog
        VERBATIM)
    set(manual_outputs)
    foreach(page quorvex.1 quorvex-cli.1)
        add_custom_command(OUTPUT ${QVX_PACKAGE_FILES}/${page}.gz
            COMMAND ${QVX_GZIP} -9nc ${QVX_DIST_DIR}/${page} > ${QVX_PACKAGE_FILES}/${page}.gz
            DEPENDS ${QVX_DIST_DIR}/${page})
        list(APPEND manual_outputs ${QVX_PACKAGE_FILES}/${page}.gz)
        install(FILES ${QVX_PACKAGE_FILES}/${page}.gz DESTINATION usr/share/man/man1)
    endforeach()
    add_custom_target(qvx_package_files ALL
        DEPENDS ${icon_outputs} ${manual_outputs} ${QVX_PACKAGE_FILES}/changelog.gz)
    install(FILES ${QVX_PACKAGE_FILES}/changelog.gz DESTINATION usr/share/doc/quorvex)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Quorvex developers <quorvex@packages.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "market value of wheeled vehicles and the expert's conclusion")
# CPack puts the summary on the Description line; this is the extended description under it.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quorvex is the workplace of a vehicle appraiser: it leads through one case\n"
    "at a time (the vehicle's data, the question put to the expert, the\n"
    "inspection, the bulletin's prices, the methodology's coefficients),\n"
    "computes the market value and the loss of commodity value, and composes\n"
    "the expert's conclusion in Russian or Ukrainian, to edit, print and save\n"
    "with the case.")
# The libraries come from the binaries; Qt's plugins, the icon theme, the fonts of the conclusions and the spelling
# dictionaries do not show in them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, breeze-icon-theme, libqt6svg6, qt6-translations-l10n, hunspell-ru, hunspell-uk, libqt6sql6-sqlite")
# A shared archive on PostgreSQL needs Qt's driver for it; photographs in WebP or TIFF, its image plugins.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libqt6sql6-psql, qt6-image-formats-plugins")
include(CPack)
