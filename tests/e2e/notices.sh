# The window's notice line speaks the player's language: a settings file with a wrong value on its
# second line, read before the language is known, gives its notice in Korean or in English as that
# same file chooses. Screenshots notice_ko.png and notice_en.png; the label list says what was drawn.
# Sourced by tests/e2e/run (its display, helpers and variables).
echo "e2e: notices in the player's language"
for lang in ko en; do
    config=$work/notice-$lang
    mkdir -p "$config/sortie"
    printf 'language: %s\nvolume: 7\n' "$lang" >"$config/sortie/settings.yaml"
    if XDG_CONFIG_HOME=$config timed_run "notice_$lang" --data "$data" --frames 30 --size 1280x720 \
        --store "$work/notice.db" --screenshot "$shots/notice_$lang.png" >/dev/null; then
        python3 - "$shots/notice_$lang.png.labels.json" "$lang" <<'PY' || fail "no $lang notice for the settings file"
import json, sys
labels = [l["text"] for l in json.load(open(sys.argv[1]))["labels"]]
start = {"ko": "설정 파일 ", "en": "The settings file has a wrong value at "}[sys.argv[2]]
found = [t for t in labels if t.startswith(start) and "settings.yaml:2" in t]
if not found:
    print("labels drawn:", labels, file=sys.stderr)
    sys.exit(1)
PY
    else
        fail "the $lang notice run did not end"
    fi
done
