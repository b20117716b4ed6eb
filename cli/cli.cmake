# greetcard-render: cards from the command line, without a display.
if(CMAKE_CROSSCOMPILING)
  include(${CMAKE_SOURCE_DIR}/cmake/host_cli11.cmake)
else()
  find_package(CLI11 CONFIG REQUIRED)
endif()
find_package(Threads REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/names.cmake)

add_library(gc_cli STATIC batch.cpp progress.cpp console.cpp caption_fonts.cpp)
target_link_libraries(gc_cli PUBLIC gc_cli_names gc_card gc_core gc_system Threads::Threads)
include(${CMAKE_CURRENT_LIST_DIR}/animation.cmake)

add_executable(greetcard-render main.cpp)
target_link_libraries(greetcard-render PRIVATE gc_cli gc_cli_cards CLI11::CLI11 gc_version)
if(WIN32)
  # The icon and version resource shared with greetcard.exe.
  enable_language(RC)
  target_sources(greetcard-render PRIVATE greetcard-render.rc)
  target_include_directories(greetcard-render PRIVATE ${CMAKE_SOURCE_DIR}/packaging/windows
                             ${CMAKE_SOURCE_DIR}/packaging/icons)
  set_source_files_properties(greetcard-render.rc PROPERTIES OBJECT_DEPENDS
    "${CMAKE_SOURCE_DIR}/packaging/windows/program.rc;${CMAKE_SOURCE_DIR}/packaging/icons/greetcard.ico")
endif()
