# The tests: unit tests with GoogleTest, end-to-end scripts that run the program through bash, and build
# tests of a scratch copy. Run with ctest.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# A catalogue of a made-up language that the tests use to prove messages are translated.
zib_catalogues(test_catalogues ${CMAKE_SOURCE_DIR}/tests/po ${CMAKE_BINARY_DIR}/test-locale FALSE)

# The end-to-end scripts run the program built here, or the copy installed under ZIB_TEST_PREFIX.
set(ZIB_TEST_PREFIX "" CACHE PATH "Run the end-to-end tests against the copy installed under this prefix")
if(ZIB_TEST_PREFIX)
  set(ZIB_E2E_PROGRAM "${ZIB_TEST_PREFIX}/${CMAKE_INSTALL_BINDIR}/zib")
  set(ZIB_E2E_FUNCTION "${ZIB_TEST_PREFIX}/${CMAKE_INSTALL_DATADIR}/zib/zib.bash")
else()
  set(ZIB_E2E_PROGRAM "$<TARGET_FILE:zib>")
  set(ZIB_E2E_FUNCTION "${CMAKE_SOURCE_DIR}/shell/zib.bash")
endif()

# What the test programs share: the fixture and the simulated drives. Only they link it, so the program
# holds no test double.
file(GLOB TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS tests/support/*.cpp)
add_library(zibtestsupport STATIC ${TEST_SUPPORT_SOURCES})
target_include_directories(zibtestsupport PUBLIC tests)
target_link_libraries(zibtestsupport PUBLIC zibcode GTest::gtest)

# One test program per test file, named <subsystem>_<file> (tests/core/stack_test.cpp -> core_stack_test),
# so that each links only what it uses. Some run the built program too, so they are built after it.
file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS tests/*_test.cpp)
foreach(source ${TEST_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  get_filename_component(dir ${source} DIRECTORY)
  get_filename_component(subsystem ${dir} NAME)
  set(target ${subsystem}_${name})
  add_executable(${target} ${source})
  add_dependencies(${target} zib test_catalogues)
  target_link_libraries(${target} PRIVATE zibtestsupport GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    ZIB_BINARY="$<TARGET_FILE:zib>" ZIB_TEST_LOCALE_DIR="${CMAKE_BINARY_DIR}/test-locale")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endforeach()

# Adds a test PREFIX.<name> for each script matching PATTERN, run by bash with ENVIRONMENT.
function(zib_script_tests prefix pattern environment timeout)
  file(GLOB scripts CONFIGURE_DEPENDS ${pattern})
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME ${prefix}.${name} COMMAND bash ${script})
    set_tests_properties(${prefix}.${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout})
  endforeach()
endfunction()

# End-to-end scripts: each runs the program in a temporary home through a real bash.
zib_script_tests(e2e tests/e2e/*_test.sh
  "ZIB=${ZIB_E2E_PROGRAM};ZIB_FUNCTION=${ZIB_E2E_FUNCTION};ZIB_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZIB_TEST_LOCALE_DIR=${CMAKE_BINARY_DIR}/test-locale"
  300)
# The full-screen tests read a real terminal's screen; they run alone so that load cannot slow a redraw
# past their waits.
get_directory_property(screen_tests TESTS)
list(FILTER screen_tests INCLUDE REGEX "^e2e\\..*tmux")
set_tests_properties(${screen_tests} PROPERTIES RUN_SERIAL TRUE)

# Packaging tests: each configures and builds a scratch copy of the program from these sources.
zib_script_tests(packaging tests/packaging/*_test.sh
  "ZIB_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZIB=$<TARGET_FILE:zib>;ZIB_DRIVES_TEST=$<TARGET_FILE:paths_fs_test>"
  600)
