# Sourced by the tools that need a display: start_virtual_display starts Xvfb on a free display number,
# exports DISPLAY and sets started_display to the server's process id.
start_virtual_display() {
    # The server picks the number itself and reports it once it listens, so two runs started at the
    # same moment never share (and later tear down) one display.
    local number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    started_display=$!
    for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n 1 "$number_file")"
    rm -f "$number_file"
}
