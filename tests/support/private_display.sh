# Sourced by the window tests: a private Xvfb display of its own.
#   start_private_display WIDTHxHEIGHT   sets $display (its number, exported as DISPLAY) and $xvfb (its pid);
#                                        exits 1 when Xvfb does not start
#   stop_private_display                 ends it (for the caller's EXIT trap)
start_private_display() {
    # Xvfb picks a free display and writes its number to the pipe.
    _displays=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$_displays" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$_displays" ] && break
        sleep 0.1
    done
    display=$(head -n1 "$_displays")
    [ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$display"
}

stop_private_display() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    rm -f "$_displays"
}
