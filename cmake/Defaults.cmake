# Compiler settings shared by every target of the project.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The build type alone sets optimisation: Release -O2 (CMake's own default would be -O3),
# Debug no optimisation and debug information (the `debug` preset).
foreach(language C CXX)
    set(CMAKE_${language}_FLAGS_RELEASE "-O2 -DNDEBUG")
endforeach()

# Exact sums and exact zeros are tested: no contraction into fused multiply-adds, no fast-math.
# Compiler options stay with C and C++: resource scripts are sources too, and windres knows none.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-ffp-contract=off>)
# The programs and the DLL run without the mingw runtime DLLs beside them.
add_link_options(-static)

# Our own code builds warning-free; dependency headers come in as system headers.
function(project_defaults target)
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:C,CXX>:-Wall;-Wextra;-Werror>")
endfunction()
