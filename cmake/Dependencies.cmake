# Imported targets for the dependencies that tools/setup.sh cross-built into the prefix.
set(DEPS_INCLUDE "${PLASTIQ_DEPS}/include")
set(DEPS_LIB "${PLASTIQ_DEPS}/lib")
if(NOT EXISTS "${DEPS_LIB}/libjpeg.a")
    message(FATAL_ERROR "Dependencies missing in ${PLASTIQ_DEPS}: run tools/setup.sh first.")
endif()

function(deps_static_library name file)
    add_library(${name} STATIC IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
        IMPORTED_LOCATION "${DEPS_LIB}/${file}"
        INTERFACE_INCLUDE_DIRECTORIES "${DEPS_INCLUDE}")
endfunction()

# Header-only: Boost headers, JAMA/TNT and utf8-cpp (the prefix links exactly their folders).
add_library(deps_headers INTERFACE)
target_include_directories(deps_headers SYSTEM INTERFACE "${DEPS_INCLUDE}")
target_compile_definitions(deps_headers INTERFACE BOOST_ALL_NO_LIB)
add_library(deps::headers ALIAS deps_headers)

deps_static_library(deps::jpeg libjpeg.a)
deps_static_library(deps::boost_system libboost_system.a)
deps_static_library(deps::boost_chrono libboost_chrono.a)
deps_static_library(deps::boost_thread libboost_thread.a)
deps_static_library(deps::boost_filesystem libboost_filesystem.a)
deps_static_library(deps::boost_serialization libboost_serialization.a)
set_property(TARGET deps::boost_thread PROPERTY INTERFACE_LINK_LIBRARIES deps::boost_chrono deps::boost_system)
# The static Filesystem of 1.74 needs BCryptGenRandom but does not say so.
set_property(TARGET deps::boost_filesystem PROPERTY INTERFACE_LINK_LIBRARIES deps::boost_system bcrypt)

deps_static_library(deps::gtest libgtest.a)
deps_static_library(deps::gtest_main libgtest_main.a)
deps_static_library(deps::gmock libgmock.a)
set_property(TARGET deps::gtest_main PROPERTY INTERFACE_LINK_LIBRARIES deps::gtest)
set_property(TARGET deps::gmock PROPERTY INTERFACE_LINK_LIBRARIES deps::gtest)
