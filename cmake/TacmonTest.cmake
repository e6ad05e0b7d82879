# Test helpers: doctest unit tests and end-to-end scripts, all run under Wine.
enable_testing()

# doctest is header-only; copy just its header so the host's /usr/include never
# reaches the cross compiler.
set(TACMON_DOCTEST_HEADER /usr/include/doctest/doctest.h)
set(TACMON_DOCTEST_INC ${CMAKE_BINARY_DIR}/doctest-include)
if(NOT EXISTS ${TACMON_DOCTEST_HEADER})
  message(FATAL_ERROR "doctest.h not found: install doctest-dev (make setup)")
endif()
file(COPY ${TACMON_DOCTEST_HEADER} DESTINATION ${TACMON_DOCTEST_INC}/doctest)

add_library(doctest_main STATIC ${CMAKE_SOURCE_DIR}/tests/doctest_main.cpp)
target_include_directories(doctest_main PUBLIC ${TACMON_DOCTEST_INC} ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(doctest_main PUBLIC DOCTEST_CONFIG_NO_MULTITHREADING
                           DOCTEST_CONFIG_NO_POSIX_SIGNALS)

# The unit-test prefix: prepared once per ctest run, shared by every unit test
# of this architecture (each test keeps to its own registry keys and files).
add_test(NAME ${TACMON_ARCH}.wine.setup
         COMMAND ${TACMON_WINERUN} --arch ${TACMON_ARCH} --prefix ${TACMON_WINEPREFIX} --xvfb --keep --init)
add_test(NAME ${TACMON_ARCH}.wine.cleanup
         COMMAND ${TACMON_WINERUN} --arch ${TACMON_ARCH} --prefix ${TACMON_WINEPREFIX} --kill)
set_tests_properties(${TACMON_ARCH}.wine.setup PROPERTIES FIXTURES_SETUP wine_${TACMON_ARCH} TIMEOUT 300)
set_tests_properties(${TACMON_ARCH}.wine.cleanup PROPERTIES FIXTURES_CLEANUP wine_${TACMON_ARCH})

# Copies a built target (a library the test programs load by name) into the
# test-program folder after each build.
function(tacmon_copy_to_testbin target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${TACMON_TESTBIN}/
    VERBATIM)
endfunction()

# tacmon_unit_test(NAME <name> SOURCES <files...> [LIBS <libs...>] [RESOURCES <rc...>] [OWN_SESSION])
# Builds <name>.exe into the test-program folder and runs it through Wine, in
# the shared unit-test session, or with OWN_SESSION in a session and display
# of its own (for tests that need the foreground window).
function(tacmon_unit_test)
  cmake_parse_arguments(T "GUI;OWN_SESSION" "NAME;TIMEOUT" "SOURCES;LIBS;RESOURCES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${T_RESOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TACMON_TESTBIN})
  target_link_libraries(${T_NAME} PRIVATE doctest_main ${T_LIBS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(T_OWN_SESSION)
    add_test(NAME ${TACMON_ARCH}.${T_NAME}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/own_session.sh ${T_TIMEOUT} $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${TACMON_ARCH}.${T_NAME} PROPERTIES
      ENVIRONMENT "ARCH=${TACMON_ARCH};WINERUN=${TACMON_WINERUN};PREFIX=${CMAKE_BINARY_DIR}/wine/own-${T_NAME};TEMPLATE_PREFIX=${TACMON_WINEPREFIX}")
  else()
    add_test(NAME ${TACMON_ARCH}.${T_NAME}
             COMMAND ${TACMON_WINERUN} --arch ${TACMON_ARCH} --prefix ${TACMON_WINEPREFIX} --xvfb
                     --timeout ${T_TIMEOUT} $<TARGET_FILE:${T_NAME}>)
  endif()
  set_tests_properties(${TACMON_ARCH}.${T_NAME} PROPERTIES FIXTURES_REQUIRED wine_${TACMON_ARCH}
                       TIMEOUT ${T_TIMEOUT} LABELS unit)
  # Tests that read the screen or switch the display share one screen: they
  # run one at a time so that none sees another's windows or mode switch.
  if(T_GUI)
    set_tests_properties(${TACMON_ARCH}.${T_NAME} PROPERTIES RESOURCE_LOCK screen_${TACMON_ARCH})
  endif()
endfunction()

# tacmon_locked_folder(TEST <unit test> DIR <folder> [SEED <folder>])
# Gives the unit test a folder that refuses new files even under Wine's root
# (TACMON_LOCKED_FOLDER, a Unix path), holding SEED's files; absent where the
# file system cannot lock it.
function(tacmon_locked_folder)
  cmake_parse_arguments(T "" "TEST;DIR;SEED" "" ${ARGN})
  set(fixture locked_${TACMON_ARCH}_${T_TEST})
  foreach(step lock unlock)
    add_test(NAME ${TACMON_ARCH}.${T_TEST}_${step}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/locked_folder.sh ${step} ${T_DIR} ${T_SEED})
  endforeach()
  set_tests_properties(${TACMON_ARCH}.${T_TEST}_lock PROPERTIES FIXTURES_SETUP ${fixture})
  set_tests_properties(${TACMON_ARCH}.${T_TEST}_unlock PROPERTIES FIXTURES_CLEANUP ${fixture})
  set_property(TEST ${TACMON_ARCH}.${T_TEST} APPEND PROPERTY FIXTURES_REQUIRED ${fixture})
  set_property(TEST ${TACMON_ARCH}.${T_TEST} APPEND PROPERTY ENVIRONMENT TACMON_LOCKED_FOLDER=${T_DIR})
endfunction()

# tacmon_e2e_test(NAME <name> SCRIPT <script> [ARGS ...] [TIMEOUT s])
# Runs a shell script that drives the real programs. It gets the program
# folder, the test-program folder, the harness and a prefix of its own through
# the environment (ARCH, OUT, TESTBIN, WINERUN, PREFIX, TEMPLATE_PREFIX, SRC).
function(tacmon_e2e_test)
  cmake_parse_arguments(T "" "NAME;SCRIPT;TIMEOUT" "ARGS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  add_test(NAME ${TACMON_ARCH}.e2e.${T_NAME} COMMAND bash ${T_SCRIPT} ${T_ARGS})
  set_tests_properties(${TACMON_ARCH}.e2e.${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT} LABELS e2e FIXTURES_REQUIRED wine_${TACMON_ARCH}
    ENVIRONMENT "ARCH=${TACMON_ARCH};OUT=${TACMON_OUT};TESTBIN=${TACMON_TESTBIN};WINERUN=${TACMON_WINERUN};PREFIX=${CMAKE_BINARY_DIR}/wine/e2e-${T_NAME};TEMPLATE_PREFIX=${TACMON_WINEPREFIX};SRC=${CMAKE_SOURCE_DIR};BUILD=${CMAKE_BINARY_DIR}")
endfunction()

# tacmon_bench(NAME <name> TARGET <exe target> [ARGS ...] [TIMEOUT s] [MANUAL])
# A benchmark program run in the unit-test session; it prints its figures and
# fails only when it cannot run. MANUAL ones run through `make bench` only
# (label "manual", which `make test` leaves out).
function(tacmon_bench)
  cmake_parse_arguments(T "MANUAL" "NAME;TARGET;TIMEOUT" "ARGS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(labels bench)
  if(T_MANUAL)
    list(APPEND labels manual)
  endif()
  add_test(NAME ${TACMON_ARCH}.bench.${T_NAME}
           COMMAND ${TACMON_WINERUN} --arch ${TACMON_ARCH} --prefix ${TACMON_WINEPREFIX} --xvfb
                   --timeout ${T_TIMEOUT} $<TARGET_FILE:${T_TARGET}> ${T_ARGS})
  set_tests_properties(${TACMON_ARCH}.bench.${T_NAME} PROPERTIES FIXTURES_REQUIRED wine_${TACMON_ARCH}
                       TIMEOUT ${T_TIMEOUT} LABELS "${labels}")
endfunction()
