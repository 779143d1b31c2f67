# Sourced by the benchmarks that run programs in windows: one virtual X server, and the CPU
# time a process has used so far.

# start_virtual_display WORK_DIR NAME: starts Xvfb (1280 x 1024, 24 bits) on a display number it
# picks itself, sets xvfb_pid and DISPLAY; NAME is the script's, for the error line.
start_virtual_display() {
  local work=$1 name=$2
  # The server writes the display number it chose to descriptor 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || { echo "$name: Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$(head -1 "$work/display")
  unset WAYLAND_DISPLAY
}

# ticks PID: user + system time of the process so far, in clock ticks (getconf CLK_TCK a second).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# wakeups PID: how often the process has gone to sleep so far, all of its threads together
# (voluntary context switches: each one ends in a wake-up).
wakeups() {
  local total=0 n
  for n in $(awk '/^voluntary_ctxt_switches/ {print $2}' /proc/"$1"/task/*/status 2>/dev/null); do
    total=$((total + n))
  done
  echo "$total"
}
