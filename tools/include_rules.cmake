# Who may include whom (docs/architecture.md), as data for tools/check_includes.cmake and
# tools/room_sources.cmake.
#
# A room is a name and the folders that hold it, from the top of the tree. A file's room is the
# one whose folder is the longest start of its path; files in no room are not checked.
set(QUELLIX_ROOMS game pc common replay png headless sdl web server tools tests fuzz bench)

set(QUELLIX_ROOM_game src/game)
set(QUELLIX_ROOM_pc src/pc)
# What every host shares.
set(QUELLIX_ROOM_common src/host/common)
set(QUELLIX_ROOM_replay src/host/replay)
set(QUELLIX_ROOM_png src/host/png)
set(QUELLIX_ROOM_headless src/host/headless)
set(QUELLIX_ROOM_sdl src/host/sdl)
set(QUELLIX_ROOM_web src/host/web)
# The world table's server.
set(QUELLIX_ROOM_server src/server)
set(QUELLIX_ROOM_tools tools)
set(QUELLIX_ROOM_tests tests)
set(QUELLIX_ROOM_fuzz fuzz)
set(QUELLIX_ROOM_bench bench)

# What a room's files may include besides the room's own: other rooms by name, single files by
# their path from the top.
#
# The game calls only the PC, as a DOS program calls its run-time library; the PC knows no host
# and no game. A host takes the shared room, the recorder, the picture writer and the PC, and
# starts the game through the one header that declares its entry point, never the game's
# globals. No host includes another host.
set(QUELLIX_MAY_INCLUDE_game pc)
set(QUELLIX_MAY_INCLUDE_pc)
set(QUELLIX_MAY_INCLUDE_common pc)
set(QUELLIX_MAY_INCLUDE_replay pc common)
set(QUELLIX_MAY_INCLUDE_png pc common)
set(quellix_host_may_include common replay png pc src/game/game.h)
set(QUELLIX_MAY_INCLUDE_headless ${quellix_host_may_include})
# The desktop sends a recording to the world table with the server room's small client.
set(QUELLIX_MAY_INCLUDE_sdl ${quellix_host_may_include} src/server/submit_client.h)
# The page's script mode runs input scripts with the headless host's script library (its reader
# and runner), as the fuzzers do; the rest of the headless program is not the page's.
set(QUELLIX_MAY_INCLUDE_web ${quellix_host_may_include}
  src/host/headless/keys.h src/host/headless/runner.h src/host/headless/script.h)
# The world table's server replays what it is sent as the headless host does: the game through
# its entry point, the machine and the replay player, never a window; while it replays it reads
# the status line's figures through the game's one window on them (progress.h).
set(QUELLIX_MAY_INCLUDE_server common replay headless pc src/game/game.h src/game/progress.h)
# mkassets draws the game's font from the game's own table and writes PNG pictures for docs/.
set(QUELLIX_MAY_INCLUDE_tools game pc png)
# The tests look at every room from outside.
set(QUELLIX_MAY_INCLUDE_tests ${QUELLIX_ROOMS})
# The fuzzers and the soak feed the game's readers and the headless host; their seeds are drawn
# by mkassets.
set(QUELLIX_MAY_INCLUDE_fuzz game pc common replay png headless server tools)
# The benchmarks' bare loop is plain SDL2, a yardstick free of the game; the jump's benchmark
# drives a replay as a host does.
set(QUELLIX_MAY_INCLUDE_bench common replay pc src/game/game.h)

# ---- KNOWN EXCEPTIONS ---------------------------------------------------------------------------
# Includes that break the rules above, each as "room>file": none. An entry here is a debt with a
# reason beside it; the check says when one is no longer needed.
set(QUELLIX_INCLUDE_EXCEPTIONS)

# Sources that a room compiles though they are another room's, each as "room>file"
# (tools/room_sources.cmake checks them at configure time).
set(QUELLIX_SOURCE_EXCEPTIONS)
# ---- END OF KNOWN EXCEPTIONS --------------------------------------------------------------------
