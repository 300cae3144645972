# The Debian package made by `make package` (cpack): everything `cmake --install` puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillbar)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tool window to open and build Visual Basic projects")
set(CPACK_PACKAGE_DESCRIPTION
"Quillbar keeps a list of Visual Basic project makefiles (.MAK files) and
starts the Visual Basic development environment (VB.EXE) on the one
selected: to open the project, or to build it with the make switch /M
while a small window waits for the build to end.

VB.EXE can be a native program or Visual Basic run under Wine. The tool
reads Visual Basic's VB.INI for the Visual Basic directory and the recent
files, and keeps its own settings in QBAR.INI.")

set(QUILLBAR_PACKAGE_MAINTAINER "Quillbar maintainers <maintainers@quillbar.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLBAR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary (dpkg-shlibdeps); the working window asks for Arial, which
# fontconfig finds as its metric twin Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# Without it Qt runs through XWayland on a Wayland desktop, which works but looks less at home.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# Visual Basic is a Windows program: most users run it under Wine, which the default, C:\VB\VB.EXE,
# needs; a native VB.EXE or a wrapper of one's own does without.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")

include(CPack)
