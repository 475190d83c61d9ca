# Cross-compiles for 64-bit Windows with mingw-w64 (posix thread model).
# Every search is confined to the mingw sysroot and the dependency prefix: host
# headers under /usr/include break mingw's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-ranlib CACHE FILEPATH "")

if(NOT PLASTIQ_DEPS)
    if(DEFINED ENV{PLASTIQ_DEPS})
        set(PLASTIQ_DEPS "$ENV{PLASTIQ_DEPS}")
    else()
        set(PLASTIQ_DEPS /var/cache/plastiq-deps)
    endif()
endif()
# try_compile re-reads this file in a fresh scope.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLASTIQ_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${PLASTIQ_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
