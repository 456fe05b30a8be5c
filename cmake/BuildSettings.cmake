# Values that differ between builds of the game (store accounts, servers). The defaults are
# harmless placeholders; a release build sets the real ones on the cmake command line.
set(CARNIVAL_AD_GAME_ID "0000000" CACHE STRING "Advertising service game identifier")
set(CARNIVAL_CONFIG_SCHEME "http" CACHE STRING "Scheme of the remote configuration endpoint")
# The browser build asks the server that served the page (an empty host): on a phone,
# 127.0.0.1 would be the phone itself.
if(EMSCRIPTEN)
  set(config_host_default "")
  # A browser build folder configured before kept the desktop's 127.0.0.1: renewed once.
  if(NOT CARNIVAL_CONFIG_HOST_PAGE_RELATIVE AND CARNIVAL_CONFIG_HOST STREQUAL "127.0.0.1")
    unset(CARNIVAL_CONFIG_HOST CACHE)
  endif()
  set(CARNIVAL_CONFIG_HOST_PAGE_RELATIVE ON CACHE INTERNAL "")
else()
  set(config_host_default "127.0.0.1")
endif()
set(CARNIVAL_CONFIG_HOST "${config_host_default}" CACHE STRING
    "Host (and port) of the remote configuration endpoint; empty: the host that served the page")
set(CARNIVAL_WEB_PAGE "https://example.invalid/" CACHE STRING "External web page opened from the main menu")
set(CARNIVAL_STORE_PACKAGE "com.example.carnivalescape" CACHE STRING "The game's own store package identifier")
set(CARNIVAL_SHARE_STORE_LINK "https://example.invalid/store" CACHE STRING "Store link at the end of the share text")
set(CARNIVAL_IOS_STORE_PREFIX "https://example.invalid/app/id" CACHE STRING "Prefix of an iOS store link")
set(CARNIVAL_VERSION "0.1.0" CACHE STRING "The game's version, shown in the About panel")
# Desktop has no program for store deep links; it opens the store's web page for the same
# identifier: the package id after the first prefix, the iOS app id after the second.
set(CARNIVAL_STORE_WEB_PREFIX "https://example.invalid/store/apps/details?id=" CACHE STRING "Store web page prefix for a package identifier (desktop)")
set(CARNIVAL_IOS_STORE_WEB_PREFIX "https://example.invalid/app/id" CACHE STRING "iOS store web page prefix for an app identifier (desktop)")
configure_file(${CMAKE_SOURCE_DIR}/platform/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
