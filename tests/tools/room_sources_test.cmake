# tools/room_sources.cmake in small projects of two hosts, the page and the desktop: the configure
# goes through when the page links the desktop's library, and stops, naming the target and the
# file, when the page compiles the desktop's source itself, unless that pair is an exception.
#
#   cmake -DTOOLS=<tools folder> -DWORK=<scratch folder> -P room_sources_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/planted_verdict.cmake)

set(failures 0)
# check_project(<name> pass|fail <what the output must say> <the page's CMakeLists.txt>
#               [exceptions...])
function(check_project name expect said page)
  set(tree ${WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  string(JOIN ";" exceptions ${ARGN})
  file(WRITE ${tree}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(rooms LANGUAGES CXX)
include(${TOOLS}/include_rules.cmake)
set(QUELLIX_SOURCE_EXCEPTIONS \"${exceptions}\")
include(${TOOLS}/room_sources.cmake)
add_subdirectory(src/host/sdl)
add_subdirectory(src/host/web)
quellix_check_room_sources()
")
  file(WRITE ${tree}/src/host/sdl/CMakeLists.txt "add_library(desktop STATIC viewport.cpp)\n")
  file(WRITE ${tree}/src/host/sdl/viewport.cpp "int viewport;\n")
  file(WRITE ${tree}/src/host/web/CMakeLists.txt "${page}\n")
  file(WRITE ${tree}/src/host/web/page.cpp "int main() { return 0; }\n")
  # The build folder inside a room, so what the build writes lies in the tree, as in-source builds.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${tree}/src/host/sdl/build
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  judge_planted(${name} ${expect} "${said}" "${status}" "${output}"
    "stopped a configure the rules allow" "let a room compile another room's source" FOLD)
  set(failures ${failures} PARENT_SCOPE)
endfunction()

check_project(page_links_the_library pass ""
  [[add_executable(page page.cpp)
target_link_libraries(page PRIVATE desktop)]])
check_project(page_compiles_the_desktop fail
  "page, made in the web room, compiles src/host/sdl/viewport.cpp of the sdl room"
  [[add_executable(page page.cpp ${CMAKE_SOURCE_DIR}/src/host/sdl/viewport.cpp)]])
check_project(page_compiles_it_up_a_folder fail
  "page, made in the web room, compiles src/host/sdl/viewport.cpp of the sdl room"
  [[add_executable(page page.cpp)
target_sources(page PRIVATE ../sdl/viewport.cpp)]])
check_project(a_written_source pass ""
  [[file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/written.cpp "int written;\n")
add_executable(page page.cpp ${CMAKE_CURRENT_BINARY_DIR}/written.cpp)]])
check_project(known_exception pass ""
  [[add_executable(page page.cpp ${CMAKE_SOURCE_DIR}/src/host/sdl/viewport.cpp)]]
  "web>src/host/sdl/viewport.cpp")
check_project(exception_for_another_file fail
  "page, made in the web room, compiles src/host/sdl/viewport.cpp of the sdl room"
  [[add_executable(page page.cpp ${CMAKE_SOURCE_DIR}/src/host/sdl/viewport.cpp)]]
  "web>src/host/sdl/scaler.cpp")
check_project(stale_exception pass "The source exception \"web>src/host/sdl/viewport.cpp\" is no longer needed"
  [[add_executable(page page.cpp)
target_link_libraries(page PRIVATE desktop)]]
  "web>src/host/sdl/viewport.cpp")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} project(s) checked wrongly")
endif()
