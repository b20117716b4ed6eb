# CLI11 for a cross build: the header-only library of the build machine.
# Only its own folder is put on the include path; the machine's whole
# /usr/include would shadow the target's C library.
find_path(GC_HOST_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include /usr/local/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${GC_HOST_CLI11_INCLUDE}/CLI DESTINATION ${CMAKE_BINARY_DIR}/host-include)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/host-include)
