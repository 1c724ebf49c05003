#!/usr/bin/env bash
# Remakes docs/screenshots/*-WxH.png: the browser (with and without its option panel), a test question and a
# test result on a 20:9 phone (1080x2400) and a 4:3 tablet (1536x2048), in English, on the offscreen driver.
# Usage: tools/shape_screenshots.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-$root/build}/src/app/kanji-study
out=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A child who has practised every kanji and chosen the reading test of level 1.
. "$root/tools/practised_preferences.sh"
practised_preferences TestMode=1 TestLevel=1 > "$work/preferences.xml"
for size in 1080x2400 1536x2048; do
    for run in "KanjiSelect shape_browser" "Test shape_test"; do
        set -- $run
        rm -rf "$work/data" "$work/shots" && mkdir -p "$work/data" "$work/shots"
        cp "$work/preferences.xml" "$work/data/"
        (cd "$work/shots" && SDL_VIDEODRIVER=offscreen "$app" --size "$size" --lang en --scene "$1" \
            --script "$root/tests/e2e/$2.script" --data-dir "$work/data" > "$work/log.txt" 2>&1) ||
            { cat "$work/log.txt"; exit 1; }
        for shot in "$work"/shots/*.png; do
            name=$(basename "$shot" .png)
            mv "$shot" "$out/$name-$size.png"
        done
    done
done
ls "$out"/*-1080x2400.png "$out"/*-1536x2048.png
