# A fatal error's message box: a player's windowed run that cannot go on writes its line on stderr
# and shows the same in SDL's box, which waits for the player (closed here with Return); a timed
# run and a run on SDL's dummy video driver give the line alone and end at once.
# Sourced by tests/e2e/run (its display, helpers and variables).
echo "e2e: the fatal error's message box"
bad_font=(--data "$data" --font "$work/no-such-font.ttf")
timeout "$limit" "$sortie" "${bad_font[@]}" >"$work/fatal.out" 2>&1 &
game_pid=$!
box=""
for _ in $(seq 300); do
    # The box's title is found by xwininfo (xdotool's search does not see it).
    box=$(xwininfo -root -tree 2>/dev/null | awk '/"Sortie"/ {print $1; exit}' || true)
    [ -n "$box" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -n "$box" ]; then
    sleep 0.5
    capture "$shots/fatal_box.png"
    xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key Return
    rc=0
    wait "$game_pid" || rc=$?
    [ $rc -eq 1 ] || fail "the fatal run ended with $rc after its box was closed, not 1"
    grep -q 'no-such-font.ttf.*does not exist' "$work/fatal.out" || fail "the fatal run's stderr line is missing"
else
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    cat "$work/fatal.out" >&2
    fail "a fatal error showed no message box"
fi
game_pid=""
for quiet in "--frames 10" "SDL_VIDEODRIVER=dummy"; do
    start=$SECONDS
    rc=0
    if [ "$quiet" = "--frames 10" ]; then
        timeout 20 "$sortie" "${bad_font[@]}" --frames 10 >"$work/fatal_quiet.out" 2>&1 || rc=$?
    else
        SDL_VIDEODRIVER=dummy timeout 20 "$sortie" "${bad_font[@]}" >"$work/fatal_quiet.out" 2>&1 || rc=$?
    fi
    [ $rc -eq 1 ] || fail "a fatal run with $quiet ended with $rc (124: a box held it), not 1"
    grep -q 'does not exist' "$work/fatal_quiet.out" || fail "a fatal run with $quiet wrote no stderr line"
done
