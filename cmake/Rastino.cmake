# Shared build helpers.

# Off by default: a newer compiler's new warnings must not break a user's build. The test command
# turns it on, so that a warning fails there.
option(RASTINO_WERROR "Treat compiler warnings as errors" OFF)

function(rastino_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
        if(RASTINO_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()

# Adds every immediate subfolder of the current source folder that has its own CMakeLists.txt,
# so that a new component only touches its own folder.
function(rastino_add_subdirs)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT entries)
    foreach(entry ${entries})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${entry}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
            add_subdirectory(${entry})
        endif()
    endforeach()
endfunction()

# rastino_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [LABELS <labels...>])
# One GoogleTest executable registered as one ctest entry. GUI tests get a QApplication on the
# offscreen platform; the others a QCoreApplication and no widgets.
function(rastino_test name)
    if(NOT RASTINO_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "GUI" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_GUI)
        target_link_libraries(${name} PRIVATE rastino_gtest_main_gui)
    else()
        target_link_libraries(${name} PRIVATE rastino_gtest_main_core)
    endif()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    rastino_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false"
        TIMEOUT ${T_TIMEOUT}
        LABELS "unit;${T_LABELS}")
endfunction()

# rastino_fuzz(<name> SOURCES <files...> LIBS <targets...> [CORPUS <dir>] [SECONDS <n>])
# A libFuzzer target; only in the fuzz build (RASTINO_FUZZ, clang), where scripts/test runs each for
# a bounded time. Elsewhere it does nothing.
function(rastino_fuzz name)
    if(NOT RASTINO_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
    if(NOT F_SECONDS)
        set(F_SECONDS 20)
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(rastino_fuzzers ${name})
    set(args -max_total_time=${F_SECONDS} -timeout=5 -rss_limit_mb=1024)
    if(F_CORPUS)
        set(arbete ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
        # Spaces, not the list's semicolons, which the shell would read as the end of the command.
        list(JOIN args " " flaggor)
        add_test(NAME ${name} COMMAND sh -c "rm -rf '${arbete}' && cp -r '${F_CORPUS}' '${arbete}' && exec '$<TARGET_FILE:${name}>' ${flaggor} '${arbete}'")
    else()
        add_test(NAME ${name} COMMAND ${name} ${args})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0")
endfunction()

# rastino_testverktyg(<out> <what> <variables...>): sets <out> true when every variable (a find_program
# result or a target name) is found. Where tests need tools of the desktop (a virtual screen, a tray,
# a cross compiler), RASTINO_E2E says what happens without them: unset, their tests are left out with
# a message; ON, the configuration fails and names what is missing, so that no test run reports
# success with them silently gone; OFF, they are left out without looking.
function(rastino_testverktyg ut vad)
    set(saknas "")
    foreach(v ${ARGN})
        if(NOT ${v} AND NOT TARGET ${v})
            list(APPEND saknas ${v})
        endif()
    endforeach()
    if(DEFINED RASTINO_E2E AND NOT RASTINO_E2E)
        set(${ut} FALSE PARENT_SCOPE)
    elseif(saknas)
        if(RASTINO_E2E)
            message(FATAL_ERROR "${vad}: not found: ${saknas}. RASTINO_E2E=ON needs them "
                                "(scripts/test installs them; -DRASTINO_E2E=OFF leaves these tests out)")
        endif()
        message(STATUS "${vad} left out: not found: ${saknas}")
        set(${ut} FALSE PARENT_SCOPE)
    else()
        set(${ut} TRUE PARENT_SCOPE)
    endif()
endfunction()
