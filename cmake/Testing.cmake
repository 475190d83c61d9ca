# One GoogleTest executable per area, one ctest entry per executable: each Wine
# start costs about a second, so test cases are never split into processes.
#
#   add_wine_test(NAME name SOURCES ... [LIBS ...] [GUI [SECOND_DISPLAY]] [NO_MAIN])
#
# Each test runs in a working folder of its own under the build tree, so the files it
# writes never meet another test's. GUI marks tests that need the display; they run one
# at a time on their display. SECOND_DISPLAY puts a window test in the second lane, with a
# display and a Wine prefix of its own (wine-run.sh), so the two lanes run side by side.
function(add_wine_test)
    cmake_parse_arguments(T "GUI;SECOND_DISPLAY;NO_MAIN" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    project_defaults(${T_NAME})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} deps::gmock deps::gtest)
    target_include_directories(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    if(NOT T_NO_MAIN)
        target_link_libraries(${T_NAME} PRIVATE deps::gtest_main)
    endif()
    set(work "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.work")
    file(MAKE_DIRECTORY "${work}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} WORKING_DIRECTORY "${work}")
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 600)
    set_test_cost(${T_NAME})
    if(T_GUI AND T_SECOND_DISPLAY)
        set_tests_properties(${T_NAME} PROPERTIES LABELS gui RESOURCE_LOCK second_display)
        set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT PLASTIQ_DISPLAY_LANE=2)
    elseif(T_GUI)
        # Windows of two programs at once on one display would take each other's focus and
        # keyboard input.
        set_tests_properties(${T_NAME} PROPERTIES LABELS gui RESOURCE_LOCK display)
    endif()
endfunction()

# A benchmark prints figures and asserts nothing; ctest runs it (with ARGS) so its figures land
# in the log.
function(add_wine_benchmark)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS;ARGS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    project_defaults(${B_NAME})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS})
    target_include_directories(${B_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    add_test(NAME ${B_NAME} COMMAND ${B_NAME} ${B_ARGS})
    set_tests_properties(${B_NAME} PROPERTIES TIMEOUT 600 LABELS benchmark)
    set_test_cost(${B_NAME})
endfunction()

# The test (or benchmark) reads the program folder that the build generates (Plastiq.exe,
# Ravelfit.dll, the model set and the fitting model); `macro` names its path in the code.
function(use_program_folder target macro)
    target_compile_definitions(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${macro}="${RUNTIME_DIR}">)
    add_dependencies(${target} model_set)
endfunction()

# Gives a test its seconds from `test_seconds` (tests/CMakeLists.txt), if it has any there.
function(set_test_cost name)
    list(FIND test_seconds ${name} at)
    if(at GREATER -1)
        math(EXPR at "${at} + 1")
        list(GET test_seconds ${at} seconds)
        set_tests_properties(${name} PROPERTIES COST ${seconds})
    endif()
endfunction()
