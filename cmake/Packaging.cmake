# The Debian package, made by CPack from the install rules:
#   cpack --config <build>/CPackConfig.cmake   (or scripts/package.sh)
# gives <build>/package/kelvarin_<version>_<arch>.deb, installed under /usr.

include(GNUInstallDirs)

# What a Debian system expects beside every package: the copyright in
# machine-readable form and the changelog, compressed without a time stamp.
# The changelog's version is the project's.
set(package_doc_dir ${CMAKE_BINARY_DIR}/package-doc)
configure_file(packaging/changelog.in ${package_doc_dir}/changelog @ONLY)
add_custom_command(
    OUTPUT ${package_doc_dir}/changelog.gz
    COMMAND gzip -9 -n -f -k ${package_doc_dir}/changelog
    DEPENDS ${package_doc_dir}/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
add_custom_target(kelvarin_package_doc ALL DEPENDS ${package_doc_dir}/changelog.gz)
install(FILES packaging/copyright ${package_doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/kelvarin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvarin)
set(CPACK_PACKAGE_VERSION ${KELVARIN_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvarin developers")
set(CPACK_PACKAGE_CONTACT "Kelvarin developers <developers@kelvarin.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level editor for Panic in Nakayoshi World")
set(CPACK_PACKAGE_DESCRIPTION [[Kelvarin edits the 39 levels of a ROM image of the Super Famicom game
Panic in Nakayoshi World. Each level shows as a 13 by 11 map of tile
pictures: click a tile to see its object number, type a new one, and save
the levels back into the ROM image, in place and byte-exact.
.
kelvarin-cli checks, exports, imports, compares and renders the levels from
a terminal, and makes and applies IPS and BPS level patches.]])
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

# Installed under /usr with DESTDIR, so that the launcher's paths, written at
# install time, name /usr and not the staging folder.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/CompressManPages.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are read from the binaries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
