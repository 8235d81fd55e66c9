# Sourced inside a private D-Bus session: the AT-SPI bus's address, and the
# bus's helpers ended by their process ids.
a11y_bus=""
bus_pid() {  # BUS NAME: the process behind a name on a bus, or nothing
  dbus-send "$1" --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
    "string:$2" 2>/dev/null | awk '/uint32/ {print $2}' || true
}
# find_a11y_bus: sets a11y_bus; the bus launcher starts it on this first call.
find_a11y_bus() {
  a11y_bus=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    awk -F'"' '/string/ {print $2}')
  [ -n "$a11y_bus" ]
}
# end_bus_helpers: the registry and the AT-SPI bus, the launcher and dconf.
end_bus_helpers() {
  local pid pids=""
  if [ -n "$a11y_bus" ]; then
    pids="$(bus_pid --bus="$a11y_bus" org.a11y.atspi.Registry) $(bus_pid --bus="$a11y_bus" org.freedesktop.DBus)"
  fi
  pids="$pids $(bus_pid --session org.a11y.Bus) $(bus_pid --session ca.desrt.dconf)"
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
}
