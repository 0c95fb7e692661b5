# The Win32 backends of the platform layer, without Qt, cross-built with mingw-w64 and tested under
# Wine (scripts/test-win32.sh): the trading-client link over the Win32 window system, the process check,
# the system version, keeping a window on top, Quelline's native hot keys, the GBK conversion over the
# code-page functions, and the Qt-free code they stand on. The three programs themselves need Qt, libcurl
# and PCRE2 for Windows and are built with MSVC (CMakePresets.json, vcpkg.json), not here.
# The warnings of the Linux build, GCC 12's false std::string reports left out as there.
add_compile_options(-Wall -Wextra -Wno-restrict -Wno-stringop-overflow -Wno-array-bounds)
# One program that runs on a bare Wine: the C++ runtime linked in.
add_link_options(-static -static-libgcc -static-libstdc++)

set(HV_WIN32_SOURCES
  common/gbk.cpp common/encoding.cpp common/text.cpp common/halfwidth.cpp common/pinyin.cpp
  common/pinyin_table.cpp common/stock_market.cpp common/client_link.cpp common/sysinfo.cpp
  common/file_bytes.cpp common/file_lock.cpp common/program_folder.cpp common/clock.cpp common/datetime.cpp
  common/tdx_blocks.cpp common/threads.cpp common/pump.cpp common/platform/window_system.cpp
  common/platform/window_system_win32.cpp
  quelline/platform/native_hot_keys.cpp quelline/hot_key_names.cpp)
list(TRANSFORM HV_WIN32_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
add_library(win32_backends STATIC ${HV_WIN32_SOURCES})
target_include_directories(win32_backends PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(win32_backends PUBLIC user32)

# GoogleTest from the sources Debian's libgtest-dev installs.
set(HV_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${HV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

file(GLOB HV_WIN32_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*.cpp)
# The Win32 tests, and the platform-neutral tests of the same routines (GBK, the link over a fake
# window system, the system facts) run on Windows too.
add_executable(test_win32_backends ${HV_WIN32_TESTS} ${CMAKE_SOURCE_DIR}/tests/common/gbk_test.cpp
               ${CMAKE_SOURCE_DIR}/tests/common/client_link_test.cpp ${CMAKE_SOURCE_DIR}/tests/common/sysinfo_test.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/plain_main.cpp ${CMAKE_SOURCE_DIR}/tests/support/test_environment.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/child_process.cpp)
target_include_directories(test_win32_backends PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(test_win32_backends PRIVATE win32_backends GTest::gtest)
