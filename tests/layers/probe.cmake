# cmake -DARGS=<file> -DSOURCE=<file> -DHEADER=<header> -DEXPECT=refused|compiles -P probe.cmake
# Compiles SOURCE (syntax only) with the command line in ARGS, one argument a line.
# refused: passes when the compile fails because HEADER is not found, and only then.
# compiles: passes when the compile succeeds.
file(STRINGS ${ARGS} command)
execute_process(COMMAND ${command} -fsyntax-only ${SOURCE}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REPLACE "." "\\." header_pattern "${HEADER}")
if(EXPECT STREQUAL "refused")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiled in this layer: the include should be refused")
  endif()
  # gcc: "HEADER: No such file or directory"; clang: "'HEADER' file not found".
  if(NOT output MATCHES "${header_pattern}'?:? (No such file or directory|file not found)")
    message(FATAL_ERROR "the compile failed, but not for want of ${HEADER}:\n${output}")
  endif()
  message(STATUS "refused as it should be: ${HEADER}")
elseif(EXPECT STREQUAL "compiles")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} does not compile in its own layer:\n${output}")
  endif()
  message(STATUS "compiles: ${HEADER}")
else()
  message(FATAL_ERROR "EXPECT must be refused or compiles, not '${EXPECT}'")
endif()
