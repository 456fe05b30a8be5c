# The desktop game as the system installs it (cmake --install, or the Debian package that CPack
# makes from the same rules; scripts/package.sh):
#   <prefix>/games/carnival-escape                         the game
#   <prefix>/share/carnival-escape/                        its data (platform::DataDir finds it
#                                                          from the program's own folder)
#   <prefix>/share/applications/<id>.desktop               the menu entry
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/<id>.png     its icon, drawn by carnival_icon
#   <prefix>/share/metainfo/<id>.metainfo.xml              what software centres show
#   <prefix>/share/doc/carnival-escape/copyright           with the font's licence, which
#                                                          travels with the font
set(CARNIVAL_APP_ID "org.carnivalescape.CarnivalEscape" CACHE STRING
    "The desktop's name for the game: its menu entry, icon and AppStream component")
set(CARNIVAL_INSTALLED_BINARY carnival-escape)
# Installing builds only what is installed: packaging reuses a build and never waits on the
# tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# The icon, at every size of the desktop's icon theme, drawn by the project's own tool.
add_executable(carnival_icon ${CMAKE_SOURCE_DIR}/app/icon_main.cpp)
target_link_libraries(carnival_icon PRIVATE PkgConfig::STB)
carnival_apply_flags(carnival_icon)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_sizes 48 64 128 192 256 512)
set(icon_files)
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${icon_dir}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND carnival_icon ${icon_dir}
  DEPENDS carnival_icon
  COMMENT "Drawing the game's icons")
add_custom_target(carnival_icons ALL DEPENDS ${icon_files})

string(TIMESTAMP CARNIVAL_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/carnival-escape.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/${CARNIVAL_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${CARNIVAL_APP_ID}.metainfo.xml @ONLY)

# The program under the name the menu entry runs (the build's is "carnival", which the tests and
# scripts use).
install(PROGRAMS $<TARGET_FILE:carnival> DESTINATION games RENAME ${CARNIVAL_INSTALLED_BINARY})
# The data folder as the build makes it (the font today), whatever it comes to hold.
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/carnival-escape)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CARNIVAL_APP_ID}.desktop
        DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CARNIVAL_APP_ID}.metainfo.xml
        DESTINATION share/metainfo)
# The font's licence asks for its notice in every copy: the package's copyright file carries it.
set(font_copyright ${CARNIVAL_FONT_SOURCE_DIR}/../../../doc/fonts-dejavu-core/copyright)
string(CONCAT copyright_text "Carnival Escape\n\nThe game: the Carnival Escape developers.\n\n"
    "share/carnival-escape/fonts/DejaVuSans.ttf is a DejaVu font (Debian's fonts-dejavu-core), "
    "under the licence below.\n\n")
if(EXISTS ${font_copyright})
  file(READ ${font_copyright} font_notice)
  string(APPEND copyright_text "${font_notice}")
else()
  message(FATAL_ERROR "${font_copyright} not found: install fonts-dejavu-core")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/packaging/copyright CONTENT "${copyright_text}")
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION share/doc/carnival-escape)
foreach(size IN LISTS icon_sizes)
  install(FILES ${icon_dir}/icon-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${CARNIVAL_APP_ID}.png)
endforeach()

# The Debian package: its dependencies are the libraries the program links, as dpkg-shlibdeps
# finds them (dpkg-dev), so they follow whatever the build links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME carnival-escape)
set(CPACK_PACKAGE_VERSION ${CARNIVAL_VERSION})
set(CPACK_PACKAGE_VENDOR "Carnival Escape developers")
set(CPACK_PACKAGE_CONTACT "Carnival Escape developers <carnival-escape@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Escape game: a carnival at night, two chasers, twelve items")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Locked in a carnival after dark, the player searches the fairground for twelve items, "
       "opens padlocks and doors and breaks out, while two chasers hunt through the stalls. "
       "Made for touch screens; plays with the keyboard and mouse or a game controller.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The package built, its contents checked, its entry and metainfo validated, and the game run
# from its files unpacked into a folder of its own.
if(CARNIVAL_TESTS AND NOT CARNIVAL_SANITIZE)
  add_test(NAME DesktopPackage.BuildsValidatesAndRuns
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/package_test.sh ${CMAKE_BINARY_DIR}
                   ${CARNIVAL_APP_ID})
  set_tests_properties(DesktopPackage.BuildsValidatesAndRuns PROPERTIES TIMEOUT 300)
endif()
