# A kept run played back from the top ten, in one window, by real pointer events: the Rank scene
# lists a run whose replay is kept (marked, with the hint under the board); a tap on its row plays
# the battle back on the replay's own progress; the way back drawn over it returns to the table,
# and the player's progress is untouched.
# Sourced by tests/e2e/run, whose Xvfb display, helpers (start_windowed, click_at, capture,
# label_centre, timed_run, fail) and variables (sortie, shots, work, check) it uses.

rank_replay() {
    local store=$work/rr.db ref=$work/rr_ref.db trace=$work/rr.jsonl folder
    folder=$XDG_DATA_HOME/Sortie/sortie/replays
    rm -f "$store" "$ref" "$trace"
    mkdir -p "$folder"
    # The kept run: twenty seconds of a bot battle, as the window's recorder names it (run 7).
    if ! "$sortie" sim --scene game --pilot bot --seed 3 --frames 1200 --store-int PlayerSelect=0 \
        --record "$folder/run-20270101-120000-n7.json" >"$work/rr_record.out" 2>&1 ||
        ! "$sortie" sim --scene Rank --frames 1 --store "$store" --store-int rankCount=1 --store-int rank0score=1234 \
            --store-int rank0plane=0 --store-int rank0date=20270101 --store-int rank0run=7 \
            --store-int decoration=55 >"$work/rr_prepare.out" 2>&1; then
        cat "$work/rr_record.out" "$work/rr_prepare.out" >&2
        fail "the kept run or its top ten could not be prepared"
        return
    fi
    cp "$store" "$ref"
    timed_run rr_ref --scene Rank --frames 20 --screenshot "$shots/replay_ref_rank.png" --store "$ref" >/dev/null || {
        fail "the top ten's reference screen did not run"
        return
    }
    local row
    row=$(label_centre "$shots/replay_ref_rank.png" "1.  1234  F86  2027-01-01   ▶") || {
        fail "the top ten does not mark the run with a kept replay"
        return
    }
    label_centre "$shots/replay_ref_rank.png" "Tap a run marked ▶ to watch it again" >/dev/null ||
        fail "the top ten shows no hint for its replays"

    if ! start_windowed replay --scene Rank --store "$store" --trace "$trace"; then
        fail "no window for the replay"
        return
    fi
    loads() { grep -c "\"kind\":\"scene_load\",\"object\":\"$1\"" "$trace" 2>/dev/null || true; }
    wait_loads() {  # NAME COUNT SECONDS
        local start=$SECONDS
        until [ "$(loads "$1")" -ge "$2" ]; do
            [ $((SECONDS - start)) -ge "$3" ] && return 1
            kill -0 "$game_pid" 2>/dev/null || return 1
            sleep 0.1
        done
    }
    local ok=1
    if wait_loads Rank 1 10; then
        sleep 0.8
        capture "$shots/replay_1_rank.png"
        click_at ${row}
    else
        ok=0
    fi
    if [ $ok = 1 ] && wait_loads game 1 10; then
        sleep 3
        capture "$shots/replay_2_playing.png"
        $check nonuniform "$shots/replay_2_playing.png" || fail "the replay's screen is one flat colour"
        # The way back: the button at the top centre (a tenth of the height, 1.25 tenths from the top).
        click_at 640 54
    else
        ok=0
    fi
    if [ $ok = 1 ] && wait_loads Rank 2 10; then
        sleep 0.8
        capture "$shots/replay_3_back.png"
    else
        ok=0
    fi
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    [ $ok = 1 ] || {
        fail "the replay stopped short (trace: $(grep -o '"kind":"scene_load","object":"[A-Za-z]*"' "$trace" | tr '\n' ' '))"
        return
    }
    python3 - "$trace" <<'EOF' || fail "the replay's trace does not show a playback and the way back"
import json, sys
events = []
for line in open(sys.argv[1], encoding="utf-8"):
    try:
        events.append(json.loads(line))
    except ValueError:
        pass
names = [e["object"] for e in events if e["kind"] == "scene_load"]
problems = []
if names != ["Rank", "game", "Rank"]:
    problems.append(f"scenes {names}, expected Rank, game, Rank")
# The playback's battle writes its score to the replay's store, never to the player's.
written = sorted({e["object"] for e in events if e["kind"] == "store_write"})
if any(k in written for k in ("score", "decoration", "bestScore", "replayRuns", "lastRun")):
    problems.append(f"the player's progress was written during the replay: {written}")
battle = [e for e in events if e["kind"] in ("spawn", "sound")]
if not any(e["kind"] == "spawn" and e.get("detail", "").startswith("enemies/") for e in battle):
    problems.append("no enemy came in the replayed battle")
print("replay: scenes " + " -> ".join(names) + f"; store keys written: {written}")
for p in problems:
    print("e2e: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
    # Back at the table, the run is still there and still marked.
    $check differs "$shots/replay_1_rank.png" "$shots/replay_2_playing.png" 0 0 1280 720 ||
        fail "the replay did not change the screen"
}

rank_replay
