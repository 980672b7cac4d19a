#!/usr/bin/env bash
# The display fixture of the screen tests: a virtual X server on a free display,
# managed by a window manager (openbox) as a desktop is, when one is installed.
#   xvfb.sh start <state folder>       starts Xvfb and the window manager, waits until both serve
#   xvfb.sh run <state folder> <cmd>   runs the command on it (Qt's X11 platform)
#   xvfb.sh stop <state folder>        stops it
#   xvfb.sh own <state folder> <cmd>   starts one for the command alone, runs the
#                                      command on it and stops it when it ends
set -euo pipefail
action=$1
state=$2
shift 2

stop() {
  if [ -f "$state/wm.pid" ]; then
    pid=$(cat "$state/wm.pid")
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "openbox" ]; then kill "$pid" 2>/dev/null || true; fi
    rm -f "$state/wm.pid"
  fi
  if [ -f "$state/pid" ]; then
    pid=$(cat "$state/pid")
    # Only our own server, never a process that took the number since.
    if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "Xvfb" ]; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
    fi
  fi
  rm -f "$state/pid" "$state/display"
}

# The window manager, once it has taken the screen (it names itself on the
# root window); without openbox the display stays unmanaged.
start_wm() {
  command -v openbox >/dev/null || return 0
  export DISPLAY=":$(head -1 "$state/display")"
  setsid openbox --sm-disable </dev/null >"$state/wm.log" 2>&1 &
  echo $! >"$state/wm.pid"
  for _ in $(seq 300); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      echo "openbox manages :$(head -1 "$state/display")"
      return 0
    fi
    kill -0 "$(cat "$state/wm.pid")" 2>/dev/null || break
    sleep 0.1
  done
  cat "$state/wm.log" >&2
  stop
  echo "the window manager did not start" >&2
  exit 1
}

start() {
  mkdir -p "$state"
  stop  # one left by an interrupted run
  # Xvfb picks a free display and writes its number once it accepts clients;
  # its own output goes to a log, so that CTest does not wait for it.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$state/display" </dev/null >"$state/log" 2>&1 &
  echo $! >"$state/pid"
  for _ in $(seq 300); do
    if grep -q '^[0-9]' "$state/display" 2>/dev/null; then
      echo "Xvfb on :$(head -1 "$state/display")"
      start_wm
      return 0
    fi
    kill -0 "$(cat "$state/pid")" 2>/dev/null || break
    sleep 0.1
  done
  cat "$state/log" >&2
  stop
  echo "Xvfb did not start" >&2
  exit 1
}

case $action in
  start)
    start
    ;;
  run)
    DISPLAY=":$(head -1 "$state/display")" QT_QPA_PLATFORM=xcb exec "$@"
    ;;
  stop)
    stop
    ;;
  own)
    start
    trap stop EXIT
    DISPLAY=":$(head -1 "$state/display")" QT_QPA_PLATFORM=xcb "$@"
    ;;
  *)
    echo "usage: $0 start|run|stop|own <state folder> [command...]" >&2
    exit 2
    ;;
esac
