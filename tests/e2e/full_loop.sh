# The whole game loop on the shipped data, in one window, driven by real pointer events:
#   hangar (the MiG-21 announced as a new jet; a tap on the locked F-4 says what it needs) -> tap
#   the MiG-21's card -> TAKE OFF -> battle (a drag turns the jet, a double tap sends it
#   to a marker, its guns fire by themselves) -> the jet is shot down -> results -> HANGAR -> hangar.
# Sourced by tests/e2e/run, whose Xvfb display, helpers (start_windowed, click_at, capture,
# label_centre, fail) and variables (sortie, shots, work, check) it uses.
#
# The saved progress is prepared so that the run is short and the same every time: 30 decorations
# unlock the MiG-21, and its saved status (read because "LoadOnOff" is 1) gives it 20 health, so the
# first wave's chasers ram it down in some ten to twenty seconds, often after a kill or two.
#
# Each step is seen three ways: a screenshot of the X screen (loop_*.png in the screenshots folder),
# an image check on it, and the run's trace, followed while the game runs (the window flushes it
# every display frame) to know when each scene is up, then read whole at the end.
#
# Environment: E2E_LOOP_TIMEOUT seconds for the whole windowed run (120).

loop_limit=${E2E_LOOP_TIMEOUT:-120}
loop_trace=$work/loop.jsonl

# Waits until the trace holds COUNT loads of scene NAME: wait_scene NAME COUNT SECONDS.
wait_scene() {
    local name=$1 count=$2 seconds=$3 start=$SECONDS n
    while :; do
        n=$(grep -c "\"kind\":\"scene_load\",\"object\":\"$name\"" "$loop_trace" 2>/dev/null || true)
        [ "${n:-0}" -ge "$count" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || { echo "e2e: the game ended while waiting for scene $name" >&2; return 1; }
        [ $((SECONDS - start)) -ge "$seconds" ] && { echo "e2e: no scene $name (load $count) within ${seconds}s" >&2; return 1; }
        sleep 0.1
    done
}

# Lines of the trace that match an extended regular expression.
trace_count() { grep -cE "$1" "$loop_trace" || true; }

# Waits up to SECONDS until the trace has more than COUNT lines matching PATTERN:
# wait_more PATTERN COUNT SECONDS.
wait_more() {
    local start=$SECONDS
    until [ "$(trace_count "$1")" -gt "$2" ]; do
        [ $((SECONDS - start)) -ge "$3" ] && return 1
        kill -0 "$game_pid" 2>/dev/null || return 1
        sleep 0.03
    done
}

# The logic frame the trace has reached (its last whole line).
trace_frame() {
    tail -n 4 "$loop_trace" 2>/dev/null | python3 -c '
import json, sys
frame = 0
for line in sys.stdin:
    try:
        frame = json.loads(line)["frame"]
    except ValueError:
        pass  # a line still being written
print(frame)'
}

# Waits until the game has run N more logic frames (up to SECONDS; a scene with nothing to trace
# in a frame may leave the trace still): wait_frames N SECONDS.
wait_frames() {
    local until=$(($(trace_frame) + $1)) start=$SECONDS
    while [ "$(trace_frame)" -lt "$until" ] && [ $((SECONDS - start)) -lt "$2" ]; do
        sleep 0.05
    done
}

# Screenshot of one step; its logic frame goes to $work/loop_frames for the trace checks.
loop_capture() {
    local step=$1
    kill -0 "$game_pid" 2>/dev/null || {
        fail "loop step $step: the game is no longer running"
        return
    }
    capture "$shots/loop_$step.png"
    echo "$step $(trace_frame)" >>"$work/loop_frames"
    $check nonuniform "$shots/loop_$step.png" || fail "loop step $step: the screen is one flat colour"
}

# A press, a slow sideways move and a release, as a finger drags: drag_x Y X_FROM X_TO.
drag_x() {
    local y=$1 from=$2 to=$3 i
    xdotool mousemove --window "$window" "$from" "$y"
    sleep 0.1
    xdotool mousedown 1
    for i in $(seq 16); do
        xdotool mousemove --window "$window" $((from + (to - from) * i / 16)) "$y"
        sleep 0.03
    done
    sleep 0.1
    xdotool mouseup 1
}

full_loop() {
    local store=$work/loop.db ref=$work/loop_ref.db
    rm -f "$store" "$ref" "$work/loop_frames"
    # (Written from the top ten, not the hangar: the hangar would take the MiG-21 in as seen.)
    if ! "$sortie" sim --scene Rank --frames 1 --store "$store" --store-int decoration=30 \
        --store-int LoadOnOff=1 --store-float mig21hp=20 --store-int hangarUnlocked=1 >"$work/loop_prepare.out" 2>&1; then
        cat "$work/loop_prepare.out" >&2
        fail "the loop's saved progress could not be prepared"
        return
    fi

    # Where the hangar's and the results' buttons are: the labels of one timed frame of each, drawn
    # from a copy of the same progress.
    cp "$store" "$ref"
    timed_run loop_ref_main --scene main --frames 20 --screenshot "$shots/loop_ref_hangar.png" --store "$ref" >/dev/null &&
        timed_run loop_ref_results --scene GameOver --frames 20 --screenshot "$shots/loop_ref_results.png" \
            --store "$ref" >/dev/null || {
        fail "the loop's reference screens did not run"
        return
    }
    local card locked takeoff home
    card=$(label_centre "$shots/loop_ref_hangar.png" "MiG-21 Fishbed") &&
        locked=$(label_centre "$shots/loop_ref_hangar.png" "F-4 Phantom II") &&
        takeoff=$(label_centre "$shots/loop_ref_hangar.png" "TAKE OFF") &&
        home=$(label_centre "$shots/loop_ref_results.png" "HANGAR") || {
        fail "the loop's buttons are not where the labels say"
        return
    }
    # Unlocked: no lock caption in the MiG-21 card's column within the card's height below its name.
    python3 - "$shots/loop_ref_hangar.png" "MiG-21 Fishbed" <<'EOF' || fail "30 decorations did not unlock the MiG-21"
import json, sys
labels = json.load(open(sys.argv[1] + ".labels.json", encoding="utf-8"))["labels"]
x, y, w, _ = next(l for l in labels if l["text"] == sys.argv[2])["area"]
sys.exit(any(l["text"] == "UNLOCKS AT" and l["area"][0] < x + w and x < l["area"][0] + l["area"][2]
             and y < l["area"][1] < y + 240 for l in labels))
EOF

    # The MiG-21 is news: announced, and its card marked.
    python3 - "$shots/loop_ref_hangar.png" <<'EOF' || fail "the hangar did not announce the MiG-21 as a new jet"
import json, sys
texts = [l["text"] for l in json.load(open(sys.argv[1] + ".labels.json", encoding="utf-8"))["labels"]]
sys.exit(not ("NEW JET UNLOCKED: MiG-21 Fishbed" in texts and "NEW" in texts))
EOF

    echo "e2e: full loop: hangar, MiG-21 at ${card/ /,}, take off at ${takeoff/ /,}, results' hangar at ${home/ /,}"
    if ! limit=$loop_limit start_windowed loop --store "$store" --trace "$loop_trace"; then
        fail "no window for the full loop"
        return
    fi
    local ok=1
    if wait_scene main 1 10; then
        wait_frames 45 5
        loop_capture 1_hangar
        click_at ${locked} # a locked card: it says what it needs
        sleep 0.6
        loop_capture 1b_locked_card
        click_at ${card}
        sleep 0.6
        loop_capture 2_selected
        click_at ${takeoff}
    else
        ok=0
    fi
    if [ $ok = 1 ] && wait_scene game 1 10; then
        wait_frames 45 5
        drag_x 420 460 780 # a sideways drag turns the jet
        sleep 0.3
        xdotool mousemove --window "$window" 860 280
        sleep 0.1
        xdotool click --repeat 2 --delay 120 1  # a double tap: the marker, and the flight to it
        # The battle's picture: the first enemy on screen (it comes in from beyond the edges) and a
        # volley just fired.
        wait_more '"kind":"spawn",.*"detail":"enemies/' 0 10 || true
        sleep 1.5
        wait_more '"kind":"sound",.*"detail":"shot"' "$(trace_count '"kind":"sound",.*"detail":"shot"')" 3 || true
        sleep 0.15
        loop_capture 3_battle
        # And the first kill, should one come before the jet goes down: its explosion and the score.
        local kill='"object":"score","value":"[1-9]|"detail":"fx/player_explosion"'
        if wait_more "$kill" 0 20 && [ "$(trace_count '"detail":"fx/player_explosion"')" = 0 ]; then
            loop_capture 3b_first_kill
        elif kill -0 "$game_pid" 2>/dev/null; then
            echo "e2e: no kill before the jet went down (no loop_3b_first_kill.png)"
        fi
    else
        ok=0
    fi
    # The first wave's chasers ram the weakened jet down; two seconds later the results load.
    if [ $ok = 1 ] && wait_scene GameOver 1 80; then
        sleep 1
        loop_capture 4_results
        click_at ${home}
    else
        ok=0
    fi
    if [ $ok = 1 ] && wait_scene main 2 10; then
        wait_frames 45 5
        loop_capture 5_hangar_again
    else
        ok=0
    fi
    # SDL turns the signal into a quit: the run ends as a closed window does.
    kill -TERM "$game_pid" 2>/dev/null || true
    local rc=0
    wait "$game_pid" || rc=$?
    game_pid=""
    if [ $rc -ne 0 ]; then
        # The hangar logs the pick every frame; the rest of the output is what tells.
        grep -v '^\[info\] -\?[0-9]*$' "$work/loop.out" | tail -n 40 >&2 || true
        fail "the full loop's run ended with status $rc"
    fi
    [ $ok = 1 ] || {
        fail "the full loop stopped short (trace: $(grep -o '"kind":"scene_load","object":"[A-Za-z]*"' "$loop_trace" | tr '\n' ' '))"
        return
    }

    # What the screens must show apart from one another.
    local cx cy
    read -r cx cy _ < <(label_area "$shots/loop_ref_hangar.png" "MiG-21 Fishbed")
    $check differs "$shots/loop_1_hangar.png" "$shots/loop_2_selected.png" "$((cx - 10))" "$cy" 200 236 ||
        fail "tapping the MiG-21's card did not highlight it"
    $check differs "$shots/loop_1_hangar.png" "$shots/loop_5_hangar_again.png" "$((cx - 10))" "$cy" 200 236 ||
        fail "back in the hangar, the MiG-21 is not the one highlighted"

    python3 - "$loop_trace" "$work/loop_frames" <<'EOF' || fail "the full loop's trace does not show the game as played"
import json, sys

events = []
for line in open(sys.argv[1], encoding="utf-8"):
    try:
        events.append(json.loads(line))
    except ValueError:
        pass
shot_frames = dict(l.split() for l in open(sys.argv[2], encoding="utf-8"))
shot_frames = {k: int(v) for k, v in shot_frames.items()}
problems = []

def check(ok, message):
    if not ok:
        problems.append(message)

loads = [(i, e["object"]) for i, e in enumerate(events) if e["kind"] == "scene_load"]
names = [n for _, n in loads]
print("scenes loaded:", " -> ".join(names))
if names != ["main", "game", "GameOver", "main"]:
    sys.exit(f"expected the scenes main, game, GameOver, main in this order, got {names}")
bounds = [i for i, _ in loads] + [len(events)]
hangar, battle, results, back = (events[bounds[k]:bounds[k + 1]] for k in range(4))
frame_of = lambda part: (part[0]["frame"], part[-1]["frame"])

def writes(part, key):
    return [e["value"] for e in part if e["kind"] == "store_write" and e["object"] == key]

def presses(part):
    return [e for e in part if e["kind"] == "input" and e["detail"] in ("press", "release")]

# The hangar: a tap (press and release) on the card, then "PlayerSelect" := 1.
taps = presses(hangar)
check(len(taps) >= 4, f"the hangar saw {len(taps)} presses and releases, expected two taps")
first_press = next((i for i, e in enumerate(hangar) if e["kind"] == "input" and e["detail"] == "press"), None)
picked = [e for e in hangar[first_press or 0:] if e["kind"] == "store_write" and e["object"] == "PlayerSelect"]
check(first_press is not None and any(e["value"] == "1" for e in picked),
      "no \"PlayerSelect\" := 1 after the tap on the MiG-21's card")

# The milestones: the MiG-21 announced once (and its "new" mark gone once it is picked), and the
# tap on the locked F-4 answered with a notice.
check(writes(hangar, "hangarUnlocked") == ["2"], f"the hangar counted unlocks {writes(hangar, 'hangarUnlocked')}")
check(writes(hangar, "hangarNewJets")[-1:] == ["0"], f"new-jet marks {writes(hangar, 'hangarNewJets')}")
notices = [e for e in hangar if e["kind"] == "routine_start" and e["detail"] == "HideNoticeLater"]
check(len(notices) >= 2, f"{len(notices)} hangar notices, expected the new jet's and the locked card's")

# The battle flies the MiG-21, its guns fire volleys, enemies come, the drag and the double tap arrive.
check(any(e["kind"] == "message" and e["object"] == "Mig21" and e["detail"] == "SetSpawnArea" for e in battle),
      "the battle did not wake the MiG-21")
volleys = [e for e in battle if e["kind"] == "sound" and e["detail"] == "shot"]
shots = [e for e in battle if e["kind"] == "spawn" and e.get("detail", "").startswith("shots/")]
enemies = [e for e in battle if e["kind"] == "spawn" and e.get("detail", "").startswith("enemies/")]
check(len(volleys) >= 5 and len(shots) >= 5, f"{len(volleys)} shot cues and {len(shots)} shots in the battle")
check(len(enemies) >= 1, "no enemy came")
battle_input = [e for e in battle if e["kind"] == "input"]
drags = [(p, r) for p, r in zip(battle_input, battle_input[1:]) if p["detail"] == "press" and r["detail"] == "release"
         and abs(float(r["value"].split(",")[0]) - float(p["value"].split(",")[0])) >= 200]
check(drags, "no sideways drag reached the battle")
markers = [e for e in battle if e["kind"] == "spawn" and e.get("detail") == "fx/marker"]
check(markers, "the double tap placed no marker")

# Shots in the air and enemies in the field when the battle's screenshot was taken. Objects are
# known by name only: a removal takes one away from the live count of its name.
at = shot_frames.get("3_battle", 0)
def alive_at(prefix):
    live = {}
    for e in battle:
        if e["frame"] > at:
            break
        if e["kind"] == "spawn" and e.get("detail", "").startswith(prefix):
            live[e["object"]] = live.get(e["object"], 0) + 1
        elif e["kind"] == "removal" and live.get(e["object"], 0) > 0:
            live[e["object"]] -= 1
    return sum(live.values())
in_air, foes = alive_at("shots/"), alive_at("enemies/")
check(in_air >= 1, f"no shot in the air at frame {at}, when the battle was captured")
# (The first enemy may already be down by then: the guns can be quick.)
check(any(e["frame"] <= at for e in enemies), f"no enemy had come by frame {at}, when the battle was captured")

# The death: the craft's explosion, its cue, the move to the results.
check(any(e["kind"] == "spawn" and e.get("detail") == "fx/player_explosion" for e in battle), "the jet did not explode")
check(any(e["kind"] == "sound" and e["detail"] == "player_explosion" for e in battle), "no explosion cue for the jet")
check(any(e["kind"] == "routine_start" and e["detail"] == "MoveGameOver" for e in battle), "the move to the results did not start")
scores = [int(v) for v in writes(battle, "score")]
check(scores, "the battle wrote no score")
score = scores[-1] if scores else 0

# The results: the decorations of the run added once, the best score kept.
gained = score // 100 if score >= 100 else 0
check(writes(results, "decoration") == [str(30 + gained)],
      f"the results wrote decorations {writes(results, 'decoration')}, expected [{30 + gained}] for score {score}")
if score > 0:
    check(writes(results, "bestScore") == [str(score)], f"best score writes {writes(results, 'bestScore')} for score {score}")
check(len(presses(results)) >= 2, "no tap on the results' HANGAR button")
banner = [e for e in results if e["kind"] == "routine_start" and e["object"] == "NewBestBanner"]
check(bool(banner) == (score > 0), f"new best banner shown {len(banner)} times for a first score of {score}")

# Back in the hangar the MiG-21 is still the pick.
check(all(v == "1" for v in writes(back, "PlayerSelect")), "the hangar changed the pick on its own")

print(f"frames: hangar {frame_of(hangar)}, battle {frame_of(battle)}, results {frame_of(results)}, "
      f"hangar again {frame_of(back)}")
print(f"battle: {len(enemies)} enemies, {len(shots)} shots in {len(volleys)} shot cues, "
      f"{len(scores) - 1} score changes to {score}; when captured, {in_air} shots in the air and {foes} "
      f"enemies in the field; "
      f"{len(markers)} marker(s)")
for p in problems:
    print("e2e: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
}

full_loop
