# Sourced by the test and benchmark commands: gives the tests that draw into a window a virtual
# display of their own when there is none. Xvfb picks a display number nobody holds and says
# which (-displayfd), so two runs on one machine never share or fight over one. The display
# stops when the sourcing script exits.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  xvfb_fifo=$(mktemp -u)
  mkfifo "$xvfb_fifo"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$xvfb_fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  # Xvfb writes the number once it accepts connections; EOF (it died) or 30 s end the wait.
  xvfb_number=
  read -r -t 30 xvfb_number <"$xvfb_fifo" || true
  rm -f "$xvfb_fifo"
  if [ -n "$xvfb_number" ]; then
    export DISPLAY=":$xvfb_number"
    echo "Xvfb on display $DISPLAY"
  else
    echo "Xvfb did not start: the tests that draw into a window skip" >&2
  fi
fi
