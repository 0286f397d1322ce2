# Debian package of Quillion: `cpack` (or the `package` target) in the build tree writes
# quillion_<version>_<arch>.deb.
include(GNUInstallDirs)

# Debian wants the licence under this exact name.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillion RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillion)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brantwick)
set(CPACK_PACKAGE_CONTACT "Brantwick <quillion@brantwick.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://brantwick.example/quillion)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a piece of the screen into text")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillion is a small window with a single button. Drag a rectangle over any part
of the screen, pick the window in the foreground, or take a picture from the
clipboard: Quillion reads the text in it with Tesseract, in English or German,
and puts the text on the clipboard, ready to paste.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Written out rather than left to dpkg-shlibdeps, which only sees the linked libraries
# (the floors below are its own, Qt raised to the version we build against). The program
# also needs the TIFF writer plugin it checks for at start, the language data Tesseract
# loads, leptonica under Tesseract, poppler's Qt binding for PDF files, xclip and wl-copy, which keep the text on the clipboard
# after the program has ended (X11, Wayland), and Qt's Wayland plugin. The Screenshot
# portal is the desktop's: recommended, as the desktop brings its own backend.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libstdc++6 (>= 5), libgcc-s1 (>= 3.0), \
libqt6core6 (>= 6.4.0), libqt6gui6 (>= 6.4.0), libqt6widgets6 (>= 6.4.0), \
libqt6network6 (>= 6.4.0), libqt6dbus6 (>= 6.4.0), \
qt6-image-formats-plugins (>= 6.4.0), qt6-wayland (>= 6.4.0), \
libtesseract5 (>= 5.3.0), liblept5, tesseract-ocr-eng, tesseract-ocr-deu, \
libzxing2 (>= 1.4.0), libpoppler-qt6-3 (>= 22.02.0), libpng16-16 (>= 1.6.2), libxcb1, xclip, wl-clipboard")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-desktop-portal")

include(CPack)
