# Compiler settings shared by every target of the project.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Exact sums and exact zeros are tested: no contraction into fused multiply-adds, no fast-math.
add_compile_options(-O2 -ffp-contract=off)
# The programs and the DLL run without the mingw runtime DLLs beside them.
add_link_options(-static)

# Our own code builds warning-free; dependency headers come in as system headers.
function(project_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
