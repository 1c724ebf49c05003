#!/usr/bin/env bash
# Synthesises the app's short sound effects with sox into resources/Raw/.
#
#   tools/make_sounds.sh [output-dir]
#
# Every clip is built from plain sine partials (plus a little filtered noise
# for the brush and eraser sounds), mixed in floating point, then mastered to
# 16-bit PCM, 44100 Hz, mono with a high-pass (no DC), short quarter-sine
# fades at both ends (no clicks) and peak normalisation well below 0 dBFS.
# sox runs in repeatable mode (-R), so the same sox version yields the same
# files on every run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out_dir="${1:-$here/../resources/Raw}"
mkdir -p "$out_dir"
out_dir="$(cd "$out_dir" && pwd)"

command -v sox >/dev/null || { echo "sox is required (apt-get install -y sox)" >&2; exit 1; }

RATE=44100
# Intermediate format: 32-bit float, so partials and voices mix without loss.
TMPFMT=(-r "$RATE" -c 1 -b 32 -e floating-point)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

tmpname() { mktemp -p "$work" --suffix=.wav XXXXXXXX; }

# MIDI note number -> frequency in Hz (A4 = 69 = 440 Hz, equal temperament).
hz() { awk -v n="$1" 'BEGIN { printf "%.4f", 440 * 2 ^ ((n - 69) / 12) }'; }

# Floating-point arithmetic helper: calc "expr".
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# partial OUT FREQ DUR DECAY
# One sine with an exponential decay: sox's logarithmic fade falls by 100 dB
# over DECAY seconds, the tone ends at DUR with a soft release.
# FREQ may be a sweep such as 700/1900 (exponential glide).
partial() {
    local out=$1 f=$2 dur=$3 dec=$4 rel
    dur=$(calc "($dec < $dur) ? $dec : $dur")
    # Release: a fifth of the note, between 10 and 120 ms, so long notes
    # die away instead of stopping short.
    rel=$(calc "($dur * 0.2 < 0.01) ? 0.01 : (($dur * 0.2 > 0.12) ? 0.12 : $dur * 0.2)")
    sox -R -n "${TMPFMT[@]}" "$out" synth "$dec" sine "$f" \
        fade l 0 "$dec" "$dec" trim 0 "$dur" fade q 0.003 -0 "$rel"
}

# Timbres: space-separated "ratio:amplitude" lists of harmonic partials.
# Higher partials decay faster (decay / ratio), like struck bars and bells.
T_PURE="1:1"
T_BELL="1:1 2:0.28 3:0.08"
T_MALLET="1:1 2:0.18 4:0.06"
T_BRASS="1:1 2:0.45 3:0.25 4:0.12"

# note OUT MIDI DUR DECAY TIMBRE
note() {
    local out=$1 midi=$2 dur=$3 dec=$4 timbre=$5 f args=() sum=0 p r a pf pd t
    f=$(hz "$midi")
    for p in $timbre; do sum=$(calc "$sum + ${p#*:}"); done
    for p in $timbre; do
        r=${p%%:*}; a=${p#*:}
        pf=$(calc "$f * $r")
        pd=$(calc "$dec / $r")
        t=$(tmpname)
        partial "$t" "$pf" "$dur" "$pd"
        args+=(-v "$(calc "$a / $sum")" "$t")
    done
    if [ "${#args[@]}" -eq 3 ]; then
        sox -R "${args[2]}" "$out"
    else
        sox -R -m "${args[@]}" "$out"
    fi
}

# A sequence is a list of voices placed at time offsets, then mixed.
seq_voices=()
seq_vols=()
seq_begin() { seq_voices=(); seq_vols=(); }

# seq_add_file OFFSET VOLUME FILE
seq_add_file() {
    local off=$1 vol=$2 src=$3 t
    t=$(tmpname)
    sox -R "$src" "$t" pad "$off"
    seq_voices+=("$t"); seq_vols+=("$vol")
}

# seq_note OFFSET MIDI DUR DECAY TIMBRE VOLUME
seq_note() {
    local t
    t=$(tmpname)
    note "$t" "$2" "$3" "$4" "$5"
    seq_add_file "$1" "$6" "$t"
}

# seq_mix OUT : sums the voices, scaled so the sum can never clip.
seq_mix() {
    local out=$1 sum=0 v i args=()
    for v in "${seq_vols[@]}"; do sum=$(calc "$sum + $v"); done
    for i in "${!seq_voices[@]}"; do
        args+=(-v "$(calc "${seq_vols[$i]} / $sum")" "${seq_voices[$i]}")
    done
    if [ "${#seq_voices[@]}" -eq 1 ]; then
        sox -R "${seq_voices[0]}" "$out"
    else
        sox -R -m "${args[@]}" "$out"
    fi
}

# master SRC NAME PEAK_DB [extra sox effects...]
# Final 16-bit mono file: optional effects, DC-blocking high-pass, soft
# fades at both ends, then peak normalisation to PEAK_DB.
master() {
    local src=$1 name=$2 peak=$3 pre
    shift 3
    # Extra effects run in their own pass: effects such as pad change the
    # length, and fade's end position (-0) must see the final length.
    if [ "$#" -gt 0 ]; then
        pre=$(tmpname)
        sox -R "$src" "$pre" "$@"
        src=$pre
    fi
    sox -R "$src" -r "$RATE" -c 1 -b 16 -e signed-integer "$out_dir/$name.wav" \
        highpass 40 fade q 0.004 -0 0.02 gain -n "$peak"
    echo "wrote $name.wav"
}

# Light room sound for the celebratory clips; pads the tail so it can ring.
REVERB=(pad 0 0.25 reverb 30 60 40 100 0 -4)

# ---------------------------------------------------------------------------

# buttonsound: a soft bird-like chirp, a quick upward glide with a small
# echo chirp a fifth higher.
make_buttonsound() {
    local a b
    a=$(tmpname); b=$(tmpname)
    partial "$a" 900/2100 0.075 0.16
    partial "$b" 1350/2600 0.06 0.10
    seq_begin
    seq_add_file 0 1.0 "$a"
    seq_add_file 0.055 0.35 "$b"
    seq_mix "$work/buttonsound.wav"
    master "$work/buttonsound.wav" buttonsound -6
}

# click: a short soft tick, a quickly damped 1.5 kHz tone with an octave
# partial, no noise.
make_click() {
    seq_begin
    seq_note 0 78 0.07 0.07 "1:1 2:0.3" 1.0   # F#6 ~ 1480 Hz
    seq_mix "$work/click.wav"
    master "$work/click.wav" click -9
}

# keshigomu: eraser rubbing, band-limited pink noise swept by a slow
# back-and-forth tremolo.
make_keshigomu() {
    sox -R -n "${TMPFMT[@]}" "$work/keshigomu.wav" synth 0.6 pinknoise \
        sinc 600-4000 tremolo 7 70 fade h 0.06 -0 0.15
    master "$work/keshigomu.wav" keshigomu -12
}

# kira_1: a twinkle, four high glockenspiel-like notes (E major) tumbling
# upwards, with a little room.
make_kira_1() {
    seq_begin
    seq_note 0.000 88 0.35 0.9 "$T_PURE" 0.8    # E7
    seq_note 0.060 92 0.35 0.9 "$T_PURE" 0.7    # G#7
    seq_note 0.120 95 0.35 0.9 "$T_PURE" 0.6    # B7
    seq_note 0.180 100 0.40 1.0 "$T_PURE" 0.45  # E8
    seq_note 0.000 76 0.45 1.2 "$T_PURE" 0.3    # E6 underneath for body
    seq_mix "$work/kira_1.wav"
    master "$work/kira_1.wav" kira_1 -6 "${REVERB[@]}"
}

# level_up: rising C major arpeggio on a mallet timbre, last note rings.
make_level_up() {
    seq_begin
    seq_note 0.00 72 0.16 0.9 "$T_MALLET" 1.0    # C5
    seq_note 0.08 76 0.16 0.9 "$T_MALLET" 1.0    # E5
    seq_note 0.16 79 0.16 0.9 "$T_MALLET" 1.0    # G5
    seq_note 0.24 84 0.50 1.4 "$T_MALLET" 1.0    # C6
    seq_note 0.24 88 0.50 1.2 "$T_PURE" 0.35     # E6 sparkle on top
    seq_mix "$work/level_up.wav"
    master "$work/level_up.wav" level_up -3
}

# next_stage: a happy fanfare, G-C-E-G pickup then a held C major chord.
make_next_stage() {
    seq_begin
    seq_note 0.00 67 0.12 0.8 "$T_BRASS" 0.8     # G4
    seq_note 0.11 72 0.12 0.8 "$T_BRASS" 0.8     # C5
    seq_note 0.22 76 0.12 0.8 "$T_BRASS" 0.8     # E5
    seq_note 0.33 79 0.20 0.9 "$T_BRASS" 0.9     # G5
    seq_note 0.55 76 0.10 0.6 "$T_BRASS" 0.7     # E5
    seq_note 0.66 72 0.60 3.0 "$T_BRASS" 0.6     # C5  \
    seq_note 0.66 76 0.60 3.0 "$T_BRASS" 0.55    # E5   } final chord
    seq_note 0.66 79 0.60 3.0 "$T_BRASS" 0.55    # G5   |
    seq_note 0.66 84 0.60 2.5 "$T_BELL" 0.6      # C6  /
    seq_mix "$work/next_stage.wav"
    master "$work/next_stage.wav" next_stage -3 "${REVERB[@]}"
}

# ok: a bright two-note ding, C6 then G6, bell timbre.
make_ok() {
    seq_begin
    seq_note 0.00 84 0.30 1.0 "$T_BELL" 0.9      # C6
    seq_note 0.10 91 0.42 1.3 "$T_BELL" 1.0      # G6
    seq_mix "$work/ok.wav"
    master "$work/ok.wav" ok -3
}

# quiz_end: a short closing jingle, C6-G5-E5 falling into a C major chord.
make_quiz_end() {
    seq_begin
    seq_note 0.00 84 0.18 0.8 "$T_MALLET" 0.9    # C6
    seq_note 0.14 79 0.18 0.8 "$T_MALLET" 0.9    # G5
    seq_note 0.28 76 0.18 0.8 "$T_MALLET" 0.9    # E5
    seq_note 0.46 72 0.65 1.6 "$T_MALLET" 0.7    # C5 \
    seq_note 0.46 76 0.65 1.6 "$T_MALLET" 0.5    # E5  } chord
    seq_note 0.46 79 0.65 1.6 "$T_MALLET" 0.5    # G5 /
    seq_mix "$work/quiz_end.wav"
    master "$work/quiz_end.wav" quiz_end -3
}

# quiz_start: "ready... go!", two short G5 taps then a bright C6+E6.
make_quiz_start() {
    seq_begin
    seq_note 0.00 79 0.10 0.5 "$T_BELL" 0.8      # G5
    seq_note 0.15 79 0.10 0.5 "$T_BELL" 0.8      # G5
    seq_note 0.30 84 0.45 1.4 "$T_BELL" 0.8      # C6 \
    seq_note 0.30 88 0.45 1.4 "$T_BELL" 0.6      # E6 / go!
    seq_mix "$work/quiz_start.wav"
    master "$work/quiz_start.wav" quiz_start -3
}

# touch_move: a very soft brush tick, a brief puff of band-passed noise.
make_touch_move() {
    sox -R -n "${TMPFMT[@]}" "$work/touch_move.wav" synth 0.07 pinknoise \
        sinc 1500-6000 fade h 0.012 -0 0.05
    master "$work/touch_move.wav" touch_move -20
}

# unlock: celebratory chimes, a fast C major run up two octaves, then a
# ringing chord with a twinkle on top.
make_unlock() {
    seq_begin
    seq_note 0.00 84 0.25 0.9 "$T_BELL" 0.8      # C6
    seq_note 0.07 88 0.25 0.9 "$T_BELL" 0.8      # E6
    seq_note 0.14 91 0.25 0.9 "$T_BELL" 0.8      # G6
    seq_note 0.21 96 0.25 0.9 "$T_BELL" 0.7      # C7
    seq_note 0.28 100 0.25 0.9 "$T_PURE" 0.5     # E7
    seq_note 0.40 72 0.90 3.0 "$T_BELL" 0.6      # C5 \
    seq_note 0.40 79 0.90 3.0 "$T_BELL" 0.5      # G5  } ringing chord
    seq_note 0.40 84 0.90 2.5 "$T_BELL" 0.5      # C6  |
    seq_note 0.40 88 0.90 2.2 "$T_BELL" 0.5      # E6 /
    seq_note 0.62 103 0.40 0.8 "$T_PURE" 0.25    # G7 twinkle
    seq_note 0.74 108 0.40 0.8 "$T_PURE" 0.2     # C8 twinkle
    seq_mix "$work/unlock.wav"
    master "$work/unlock.wav" unlock -3 "${REVERB[@]}"
}

# wrong: a gentle low "boop-boop", two soft rounded tones gliding slightly
# down (D4 then A#3), sine with a touch of octave so small speakers carry it.
make_wrong() {
    local a1 a2 b1 b2
    a1=$(tmpname); a2=$(tmpname); b1=$(tmpname); b2=$(tmpname)
    partial "$a1" "$(hz 62)/$(hz 61)" 0.17 2.0
    partial "$a2" "$(calc "2 * $(hz 62)")/$(calc "2 * $(hz 61)")" 0.17 1.0
    partial "$b1" "$(hz 58)/$(hz 57)" 0.22 2.0
    partial "$b2" "$(calc "2 * $(hz 58)")/$(calc "2 * $(hz 57)")" 0.22 1.0
    # Rounded attack and release for a soft "oo" shape.
    sox -R "$a1" "$work/wa1.wav" fade h 0.02 -0 0.07
    sox -R "$a2" "$work/wa2.wav" fade h 0.02 -0 0.07
    sox -R "$b1" "$work/wb1.wav" fade h 0.02 -0 0.10
    sox -R "$b2" "$work/wb2.wav" fade h 0.02 -0 0.10
    seq_begin
    seq_add_file 0.00 1.0 "$work/wa1.wav"
    seq_add_file 0.00 0.25 "$work/wa2.wav"
    seq_add_file 0.21 1.0 "$work/wb1.wav"
    seq_add_file 0.21 0.25 "$work/wb2.wav"
    seq_mix "$work/wrong.wav"
    master "$work/wrong.wav" wrong -5
}

for s in buttonsound click keshigomu kira_1 level_up next_stage ok \
         quiz_end quiz_start touch_move unlock wrong; do
    "make_$s"
done
