# Small build helpers: warnings for our own targets and the test registration.

function(qvx_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()

# qvx_add_test(NAME SOURCES... [LIBS ...] [USER_LOCALE]): one QtTest executable, run by ctest on the offscreen
# platform with QVX_TEST_DATA pointing at tests/data and QVX_PROGRAM_DIR at the built program folder. The
# desktop's documents folder (where the program makes its case folder) is one of the build tree's, named in the
# user-dirs.dirs of a configuration folder of its own: no test touches the documents of the user running it. With
# USER_LOCALE it runs a second time as NAME_uk under LC_ALL=uk_UA.UTF-8, the locale of the program's users
# (label "user-locale"), so that a number written or read through the C library's locale shows as a failure.
function(qvx_add_test name)
    cmake_parse_arguments(ARG "USER_LOCALE" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt6::Test qvx_test_support ${ARG_LIBS})
    qvx_warnings(${name})
    set(xdg_config ${CMAKE_BINARY_DIR}/tests/xdg-config)
    if(NOT EXISTS ${xdg_config}/user-dirs.dirs)
        file(WRITE ${xdg_config}/user-dirs.dirs "XDG_DOCUMENTS_DIR=\"${CMAKE_BINARY_DIR}/tests/documents\"\n")
    endif()
    set(env "XDG_CONFIG_HOME=${xdg_config};QT_QPA_PLATFORM=offscreen;QVX_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;QVX_PROGRAM_DIR=${QVX_PROGRAM_DIR};QVX_CLI=${QVX_PROGRAM_DIR}/quorvex-cli;QVX_BUILT_TEST_DATA=${CMAKE_BINARY_DIR}/testdata")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${env}"
        TIMEOUT 900)
    if(ARG_USER_LOCALE)
        add_test(NAME ${name}_uk COMMAND ${name})
        set_tests_properties(${name}_uk PROPERTIES
            ENVIRONMENT "LC_ALL=uk_UA.UTF-8;${env}"
            LABELS user-locale
            FIXTURES_REQUIRED user_locale
            TIMEOUT 900)
    endif()
endfunction()
