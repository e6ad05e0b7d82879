# The TLS library, built from Debian's source package "bearssl" that the setup
# script unpacks outside git (build/deps/bearssl), as a static library for the
# architecture being built. Only portable C code: no CPU-specific paths, so
# the x86 build runs on every processor the suite supports.
if(NOT BEARSSL_DIR)
  set(BEARSSL_DIR ${CMAKE_SOURCE_DIR}/build/deps/bearssl)
  # A tree configured before the setup script fetched it (a new checkout).
  if(NOT EXISTS ${BEARSSL_DIR}/inc/bearssl.h)
    execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/tools/setup-deps.sh --fetch-bearssl)
  endif()
endif()
if(NOT EXISTS ${BEARSSL_DIR}/inc/bearssl.h)
  message(FATAL_ERROR "BearSSL source not found in ${BEARSSL_DIR}: run make setup "
                      "(it fetches Debian's source package bearssl)")
endif()
file(GLOB BEARSSL_SOURCES ${BEARSSL_DIR}/src/*.c ${BEARSSL_DIR}/src/*/*.c)
add_library(bearssl STATIC ${BEARSSL_SOURCES})
target_include_directories(bearssl PUBLIC ${BEARSSL_DIR}/inc PRIVATE ${BEARSSL_DIR}/src)
target_compile_definitions(bearssl PRIVATE BR_AES_X86NI=0 BR_SSE2=0 BR_POWER8=0 BR_INT128=0
                           BR_UMUL128=0 BR_USE_WIN32_RAND=1 BR_USE_WIN32_TIME=1)
target_compile_options(bearssl PRIVATE -w -O2)
target_link_libraries(bearssl PUBLIC advapi32)
