#!/usr/bin/env bash
# Remakes docs/screenshots/*-WxH.png: the browser (with and without its option panel), a test question and a
# test result on a 20:9 phone (1080x2400), a 4:3 tablet (1536x2048) and a landscape desktop window (1280x720, the
# canvas between bars), in English; and a radical question (test-radical-WxH-LANG.png) at 720x1280 in English and
# Japanese and in the landscape window; on the offscreen driver.
# Usage: tools/shape_screenshots.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-$root/build}/src/app/kanji-study
out=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A child who has practised every kanji and chosen the reading test of level 1 (the radical test of level 2 in
# radical.xml).
. "$root/tools/practised_preferences.sh"
practised_preferences TestMode=1 TestLevel=1 > "$work/preferences.xml"
practised_preferences TestMode=2 TestLevel=2 > "$work/radical.xml"
# Runs the app on a scene and script with a preferences file; moves each screenshot to docs/screenshots with a
# suffix.
shoot() {
    local size=$1 lang=$2 scene=$3 script=$4 prefs=$5 suffix=$6
    rm -rf "$work/data" "$work/shots" && mkdir -p "$work/data" "$work/shots"
    cp "$prefs" "$work/data/preferences.xml"
    (cd "$work/shots" && SDL_VIDEODRIVER=offscreen "$app" --size "$size" --lang "$lang" --scene "$scene" \
        --script "$root/tests/e2e/$script.script" --data-dir "$work/data" > "$work/log.txt" 2>&1) ||
        { cat "$work/log.txt"; exit 1; }
    for shot in "$work"/shots/*.png; do
        mv "$shot" "$out/$(basename "$shot" .png)$suffix.png"
    done
}
for size in 720x1280 1280x720; do
    for lang in en ja; do
        [ "$size" = 1280x720 ] && [ "$lang" = ja ] && continue
        shoot "$size" "$lang" Test radical_screenshot "$work/radical.xml" "-$size-$lang"
    done
done
for size in 1080x2400 1536x2048 1280x720; do
    for run in "KanjiSelect shape_browser" "Test shape_test"; do
        set -- $run
        shoot "$size" en "$1" "$2" "$work/preferences.xml" "-$size"
    done
done
ls "$out"/*-1080x2400.png "$out"/*-1536x2048.png "$out"/*-1280x720*.png "$out"/test-radical-*.png
