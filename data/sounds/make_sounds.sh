#!/bin/bash
# Makes the default sound pack and the start-up sound with sox (Debian: sox libsox-fmt-all).
# The results are committed; run this again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
PACK=packs/default
mkdir -p "$PACK"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
RATE=44100

# note NAME SECONDS FREQ [TYPE] [GAIN]: one soft tone with a short attack and a gentle decay.
note() {
  local out=$1 len=$2 freq=$3 type=${4:-sine} gain=${5:--14}
  sox -n -r $RATE -c 1 -b 16 "$T/$out.wav" synth "$len" "$type" "$freq" \
      fade q 0.004 "$len" "$(awk "BEGIN{print $len * 0.7}")" gain "$gain"
}
# pack EVENT PARTS...: joins the parts into one Ogg Vorbis file with a touch of reverb.
pack() {
  local event=$1; shift
  local parts=()
  for p in "$@"; do parts+=("$T/$p.wav"); done
  sox "${parts[@]}" -C 4 "$PACK/$event.ogg" reverb 20 50 40 pad 0 0.05 norm -3
}
silence() { sox -n -r $RATE -c 1 -b 16 "$T/$1.wav" trim 0 "$2"; }

note c5 0.09 523.25;  note g5 0.16 783.99
pack upvote c5 g5
note g4 0.09 392.00;  note c4 0.16 261.63
pack downvote g4 c4
note e5 0.14 659.25 triangle
pack clearvote e5
note buzz 0.16 155.56 square -24
pack badword buzz
note m1 0.10 659.25; note m2 0.10 830.61; note m3 0.22 987.77
pack new_message m1 m2 m3
note n1 0.10 880.00 triangle; note n2 0.20 1174.66 triangle
pack new_comment n1 n2
note s1 0.06 523.25; note s2 0.06 659.25; note s3 0.06 783.99; note s4 0.18 1046.50
pack new_submission s1 s2 s3 s4
note tick 0.05 1760.00 sine -18
pack hasmore tick
note k1 0.03 2200 square -30; silence gap 0.07; note k2 0.03 1900 square -30
pack typing k1 gap k2
sox -n -r $RATE -c 1 -b 16 "$T/bell.wav" synth 0.45 pluck 1318.51 gain -10
pack chat bell

# The start-up sound: a rising arpeggio over a held chord, stereo, about four seconds.
for f in 261.63 329.63 392.00 523.25 659.25; do
  sox -n -r $RATE -c 2 -b 16 "$T/a$f.wav" synth 0.35 pluck "$f" gain -8
done
sox -n -r $RATE -c 2 -b 16 "$T/pad.wav" synth 3.2 sine 130.81 sine 196.00 \
    fade q 0.4 3.2 1.6 gain -22
sox "$T/a261.63.wav" "$T/a329.63.wav" "$T/a392.00.wav" "$T/a523.25.wav" "$T/a659.25.wav" \
    "$T/arp.wav"
sox -m "$T/arp.wav" "$T/pad.wav" -b 16 startup.flac reverb 40 50 70 pad 0 0.8 norm -4 \
    remix 1v0.9,2v0.4 1v0.4,2v0.9
ls -l "$PACK" startup.flac
