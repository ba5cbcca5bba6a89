# The tests of the Windows build, run by ctest through wine (the toolchain
# file sets wine as the emulator): every unit test over the fake platform,
# the Windows platform's own tests on real files, and vesk.exe end to end.
enable_testing()

# GoogleTest built for the target from the sources Debian's libgtest-dev
# ships; nothing is downloaded.
set(VESK_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${VESK_GTEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL)
# GoogleTest's own sources are not ours to keep warning-free.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

# Tests that ask the POSIX host itself (temporary directories, descriptors,
# locks, the POSIX platform's settings) stay with the POSIX build: those of
# src/platform/posix/, and these of the shared code.
set(VESK_POSIX_ONLY_TESTS
    "/(drive_map|shell_environment)_test\\.cc$")

function(vesk_windows_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vesk_fake gtest gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # One wine process per program: each program is one test for ctest.
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

foreach(area core driver lang values functions env platform)
  file(GLOB area_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${area}/*_test.cc)
  if(area STREQUAL "platform")
    file(GLOB fake_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/fake/*_test.cc)
    list(APPEND area_tests ${fake_tests})
  endif()
  foreach(pattern ${VESK_POSIX_ONLY_TESTS})
    list(FILTER area_tests EXCLUDE REGEX "${pattern}")
  endforeach()
  if(area_tests)
    vesk_windows_test(${area}_tests ${area_tests})
  endif()
endforeach()

# The Windows platform against real files in a temporary directory.
file(GLOB windows_platform_tests CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/platform/windows/*_test.cc)
if(windows_platform_tests)
  vesk_windows_test(windows_platform_tests ${windows_platform_tests})
endif()

# vesk.exe end to end, started with exact command lines.
file(GLOB windows_e2e_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/windows/*_test.cc)
if(windows_e2e_tests)
  vesk_windows_test(windows_e2e_tests ${windows_e2e_tests})
  target_compile_definitions(windows_e2e_tests PRIVATE
    VESK_EXE_W=L"$<TARGET_FILE_NAME:vesk>")
  add_dependencies(windows_e2e_tests vesk)
endif()

# A helper of the batch tests (tests/windows/direct_test.sh): a parent of
# vesk.exe that is no cmd.exe, and the memory of the batch file's cmd.exe.
add_executable(vesk_probe ${PROJECT_SOURCE_DIR}/tests/windows/vesk_probe.cc)
