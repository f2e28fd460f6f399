# The two Debian packages of `make package`; packaging/CMakeLists.txt says what each installs.
# `make package` builds the programs first, so installing needs no build of everything else.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_CONTACT "Corvane developers <packages@corvane.local>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL server desktop)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries each program links are found by dpkg-shlibdeps and become its dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME corvane-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, init-system-helpers (>= 1.52)")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql, default-mta | mail-transport-agent")
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "Corvane server: accounts, synced workspaces, mock servers and the web app\n\
The account server of the Corvane API client, with the web app served at /. It runs as the\n\
corvane-server service under its own system user, keeps its data in /var/lib/corvane (SQLite, or\n\
a PostgreSQL database shared by several servers) and reads its settings from\n\
/etc/corvane/corvane.env.")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/server/postinst ${CMAKE_SOURCE_DIR}/packaging/server/prerm
    ${CMAKE_SOURCE_DIR}/packaging/server/postrm ${CMAKE_SOURCE_DIR}/packaging/server/conffiles)

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME corvane-desktop)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION
    "Corvane desktop API client\n\
Compose HTTP requests, send them without the browser's cross-origin limits, inspect the\n\
responses, and keep the workspace synced to a Corvane server account.")

include(CPack)
