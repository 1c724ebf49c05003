#!/usr/bin/env bash
# Figures of the real binary on the offscreen driver at one size: CPU per frame of every screen once it has come
# in, and the peak memory over a tour of all screens (bench/tour.script), whose screenshots are left in OUT.
# Usage: tools/tour_figures.sh BUILD WxH OUT
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app=$(cd "$1" && pwd)/src/app/kanji-study
size=$2
mkdir -p "$3"
out=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A child who has written every kanji, cleared every test and chosen the reading test of level 1; no review
# request, no full-screen adverts between screens.
. "$root/tools/practised_preferences.sh"
practised_preferences KanjiYomiLevel1SaikoTensuu=100 KanjiYomiLevel2SaikoTensuu=100 KanjiYomiLevel3SaikoTensuu=100 \
    KanjiBushuLevel1SaikoTensuu=100 KanjiBushuLevel2SaikoTensuu=100 KanjiKakusuuLevel1SaikoTensuu=100 \
    KanjiKakusuuLevel2SaikoTensuu=100 TestMode=1 TestLevel=1 ReviewOnegai=1 ChallengeModeOkMessageShow=1 \
    > "$work/preferences.xml"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<settings>\n  <setting key="AdvertNoFill" value="1"/>\n</settings>\n' \
    > "$work/settings.xml"
fresh() {
    rm -rf "$work/data" && mkdir -p "$work/data"
    cp "$work/preferences.xml" "$work/settings.xml" "$work/data/"
}
# CPU seconds (user + system) of one scripted run.
cpu() {
    fresh
    /usr/bin/time -f '%U %S' -o "$work/time" env SDL_VIDEODRIVER=offscreen "$app" --size "$size" --lang en \
        --data-dir "$work/data" "$@" > "$work/log" 2>&1 || { cat "$work/log"; exit 1; }
    awk '{print $1 + $2}' "$work/time"
}
# Each screen once it has come in: the menus after their opening animations, the challenge menu with its
# figures in, a test and a challenge at their first question after the count-down. The same times as
# settleSeconds() of bench/scene_frame_bench.cpp: a change to one is made to both.
settle() {
    case $1 in
    ChallengeMenu) echo 5.0 ;;
    Test | Challenge) echo 8.0 ;;
    *) echo 2.5 ;;
    esac
}
echo "size $size: CPU ms per frame of each screen, 600 frames once it has come in"
for scene in ${TOUR_SCENES:-MainMenu KanjiSelect WritePractice TestMenu Test ChallengeMenu Challenge}; do
    printf 'wait %s\nquit\n' "$(settle "$scene")" > "$work/short.script"
    printf 'wait %s\nframes 600\nquit\n' "$(settle "$scene")" > "$work/long.script"
    short=$(cpu --scene "$scene" --script "$work/short.script")
    long=$(cpu --scene "$scene" --script "$work/long.script")
    awk -v s="$short" -v l="$long" -v n="$scene" 'BEGIN { printf "  %-14s %.2f\n", n, (l - s) * 1000 / 600 }'
done
fresh
(cd "$out" && /usr/bin/time -f '%M' -o "$work/time" env SDL_VIDEODRIVER=offscreen "$app" --size "$size" --lang en \
    --data-dir "$work/data" --script "$root/bench/tour.script" > "$work/log" 2>&1) || { cat "$work/log"; exit 1; }
grep -E 'warning|error' "$work/log" || true
echo "tour peak memory: $(( $(cat "$work/time") / 1024 )) MB; screenshots in $out"
