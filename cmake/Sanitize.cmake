# QUILLION_SANITIZE: sanitizers for everything built here, e.g. "address,undefined"
# (tools/sanitize.sh). Undefined behaviour stops the program, so that no test can pass over
# it.
if(QUILLION_SANITIZE)
  add_compile_options(-fsanitize=${QUILLION_SANITIZE} -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QUILLION_SANITIZE})
endif()

# quillion_sanitizer_defaults(<static library>)
# With sanitizers on, every program linked with the library carries their settings: the
# first report ends it with a stack trace, and the leaks of tools/lsan.supp are not ours.
# Built in rather than set in the environment, because the whole-program tests start
# quillion in sessions with an environment of their own.
function(quillion_sanitizer_defaults library)
  if(NOT QUILLION_SANITIZE)
    return()
  endif()
  file(READ ${PROJECT_SOURCE_DIR}/tools/lsan.supp QUILLION_LSAN_SUPPRESSIONS)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/tools/lsan.supp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/SanitizerDefaults.cpp.in
                 ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
  target_sources(${library} PRIVATE ${PROJECT_BINARY_DIR}/SanitizerDefaults.cpp)
  # The runtime asks for these functions itself; nothing in the program calls them, so the
  # linker is told to take them from the static library.
  target_link_options(${library} INTERFACE
    -Wl,--undefined=__asan_default_options -Wl,--undefined=__ubsan_default_options
    -Wl,--undefined=__lsan_default_suppressions)
endfunction()
