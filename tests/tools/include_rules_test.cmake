# tools/check_includes.cmake over small trees with one file planted in each: the rules of
# tools/include_rules.cmake, without its list of known exceptions, must let the clean trees
# through and stop each planted include, naming the file and what it included.
#
#   cmake -DCHECK=<tools/check_includes.cmake> -DWORK=<scratch folder> -P include_rules_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/planted_verdict.cmake)

# What every tree holds: a header in each room, and two rooms sharing a header's name.
set(base_files
  src/pc/machine.h
  src/game/peli.h
  src/game/game.h
  src/host/common/viewport.h
  src/host/common/clock.h
  src/host/common/pc_key.h
  src/host/replay/player.h
  src/host/png/png_writer.h
  src/host/headless/runner.h
  src/host/headless/clock.h
  src/host/headless/recorded_runs.h
  src/host/sdl/window/scaler.h
  src/host/web/web_host.h
  tools/mkassets/palette.h
  fuzz/soak_watch.h)

set(failures 0)
# check_tree(<name> pass|fail <what the output must say> <path> <line> [-D... for the check])
function(check_tree name expect said path line)
  set(tree ${WORK}/${name})
  file(REMOVE_RECURSE ${tree})
  foreach(file IN LISTS base_files)
    file(WRITE ${tree}/${file} "#pragma once\n")
  endforeach()
  file(WRITE ${tree}/${path} "// planted\n#include <vector>\n${line}\nint planted;\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DTREE=${tree} -DNO_EXCEPTIONS=ON ${ARGN} -P ${CHECK}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  judge_planted(${name} ${expect} "${said}" "${status}" "${output}"
    "refused a tree the rules allow" "let a planted include through")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# What the rules allow.
check_tree(host_own_room_and_shared pass "" src/host/sdl/program/main.cpp
  [[#include "scaler.h"
#include "viewport.h"
#include "pc_key.h"
#include "player.h"
#include "png_writer.h"
#include "machine.h"
#include "game.h"]])
check_tree(host_by_its_own_path pass "" src/host/sdl/program/main.cpp [[#include "window/scaler.h"]])
check_tree(game_on_the_pc pass "" src/game/peli/flow.cpp [[#include "../peli.h"
#include "machine.h"]])
check_tree(tests_see_everything pass "" tests/host/x_test.cpp [[#include "runner.h"
#include "scaler.h"
#include "web_host.h"
#include "peli.h"
#include "soak_watch.h"]])
check_tree(outside_the_tree pass "" src/pc/video.cpp [[#include <SDL.h>
#include "generated.inc"]])
check_tree(own_name_first pass "" src/host/headless/main.cpp [[#include "clock.h"]])
check_tree(tools_draw_the_font pass "" tools/mkassets/font_art.cpp [[#include "peli.h"
#include "png_writer.h"]])
check_tree(fuzz_reaches_the_readers pass "" fuzz/script_fuzz.cpp [[#include "runner.h"
#include "palette.h"]])

# A host that includes another host, each way, by name, by path and in angle brackets.
check_tree(sdl_includes_headless fail
  "src/host/sdl/program/main.cpp: the sdl room includes src/host/headless/runner.h (headless)"
  src/host/sdl/program/main.cpp [[#include "runner.h"]])
check_tree(web_includes_sdl fail "src/host/web/web_host.cpp: the web room includes src/host/sdl/window/scaler.h (sdl)"
  src/host/web/web_host.cpp [[#include "scaler.h"]])
check_tree(web_includes_sdl_by_path fail "the web room includes src/host/sdl/window/scaler.h (sdl)"
  src/host/web/web_host.cpp [[#include "window/scaler.h"]])
# The page's script mode takes the headless host's script library, and nothing else of it.
check_tree(web_runs_scripts pass "" src/host/web/web_host.cpp [[#include "runner.h"]])
check_tree(web_includes_the_headless_program fail
  "the web room includes src/host/headless/recorded_runs.h (headless)"
  src/host/web/web_host.cpp [[#include "recorded_runs.h"]])
check_tree(headless_includes_web_in_brackets fail "the headless room includes src/host/web/web_host.h (web)"
  src/host/headless/runner.cpp [[#  include <web_host.h>]])
check_tree(sdl_reaches_up_a_folder fail "the sdl room includes src/host/headless/runner.h (headless)"
  src/host/sdl/window/scaler.cpp [[#include "../../headless/runner.h"]])

# The game behind the PC, the PC behind nothing, the hosts at the game's entry only.
check_tree(game_includes_a_host fail "the game room includes src/host/sdl/window/scaler.h (sdl)"
  src/game/peli/flow.cpp [[#include "scaler.h"]])
check_tree(game_includes_the_recorder fail "the game room includes src/host/replay/player.h (replay)"
  src/game/mouse.cpp [[#include "player.h"]])
check_tree(pc_includes_the_game fail "the pc room includes src/game/peli.h (game); it may include only nothing but its own files"
  src/pc/video.cpp [[#include "peli.h"]])
check_tree(host_includes_the_whole_game fail "the sdl room includes src/game/peli.h (game)"
  src/host/sdl/program/game_run.cpp [[#include "peli.h"]])
check_tree(common_includes_a_host fail "the common room includes src/host/sdl/window/scaler.h (sdl)"
  src/host/common/viewport.cpp [[#include "scaler.h"]])
check_tree(key_tables_are_common fail "the common room includes src/host/headless/runner.h (headless)"
  src/host/common/pc_key.cpp [[#include "runner.h"]])
check_tree(bench_stays_bare fail "the bench room includes src/game/peli.h (game)"
  bench/bare_loop/bare_loop.cpp [[#include "peli.h"]])

# A name two rooms have, one of them not allowed: the build's include order would choose.
check_tree(shared_name_is_ambiguous fail
  "the sdl room includes \"clock.h\", which is any of src/host/common/clock.h, src/host/headless/clock.h"
  src/host/sdl/program/sdl_host.cpp [[#include "clock.h"]])

# A known exception lets exactly its own include through.
check_tree(known_exception pass "" src/host/web/web_host.cpp [[#include "scaler.h"]]
  "-DEXTRA_EXCEPTIONS=web>src/host/sdl/window/scaler.h")
check_tree(exception_is_for_one_room fail "the headless room includes src/host/sdl/window/scaler.h (sdl)"
  src/host/headless/runner.cpp [[#include "scaler.h"]]
  "-DEXTRA_EXCEPTIONS=web>src/host/sdl/window/scaler.h")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} tree(s) checked wrongly")
endif()
