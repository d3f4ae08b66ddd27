#!/usr/bin/env bash
# Makes the sample media a new user can try at once: a short video of test patterns with English
# speech, and its bilingual SubRip subtitle (English line, then Chinese line), timed to the speech.
# Usage: make_sample.sh OUTPUT_FOLDER
set -euo pipefail
out=${1:?output folder}
name="Sample Talk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sentences=(
  "Welcome to your first English lesson."
  "Every day we learn a few new words."
  "Listen to each sentence and read along."
  "Click a word to look it up in the dictionary."
  "You can repeat a sentence as often as you like."
  "Slow speech helps you hear every sound."
  "Try to say the sentence after the speaker."
  "Small steps every day make a big difference."
  "Good luck, and enjoy learning English."
)
translations=(
  "欢迎来到你的第一堂英语课。"
  "我们每天都学习几个新的单词。"
  "请听每一个句子，并跟着一起朗读。"
  "点击一个单词，就可以在词典里查到它。"
  "你可以随意多次重复同一个句子。"
  "慢速的语音能帮助你听清每一个发音。"
  "试着跟在说话人后面说出这个句子。"
  "每天前进一小步，就会带来很大的变化。"
  "祝你好运，享受学习英语的乐趣吧。"
)

gap=0.6
srt="$work/sample.srt"
: > "$srt"
list="$work/list.txt"
: > "$list"
ffmpeg -nostdin -loglevel error -f lavfi -i "anullsrc=r=22050:cl=mono" -t "$gap" -c:a pcm_s16le "$work/gap.wav"
start=1.0
ffmpeg -nostdin -loglevel error -f lavfi -i "anullsrc=r=22050:cl=mono" -t "$start" -c:a pcm_s16le "$work/lead.wav"
echo "file '$work/lead.wav'" >> "$list"

srt_time() {  # seconds (float) -> HH:MM:SS,mmm
  awk -v t="$1" 'BEGIN { ms = int(t * 1000 + 0.5); h = int(ms / 3600000); ms -= h * 3600000;
    m = int(ms / 60000); ms -= m * 60000; s = int(ms / 1000); ms -= s * 1000;
    printf "%02d:%02d:%02d,%03d", h, m, s, ms }'
}

t=$start
for i in "${!sentences[@]}"; do
  wav="$work/s$i.wav"
  espeak-ng -s 140 -v en-us -w "$work/raw$i.wav" "${sentences[$i]}"
  ffmpeg -nostdin -loglevel error -i "$work/raw$i.wav" -ar 22050 -ac 1 -c:a pcm_s16le "$wav"
  d=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$wav")
  end=$(awk -v a="$t" -v b="$d" 'BEGIN { printf "%.3f", a + b }')
  {
    echo "$((i + 1))"
    echo "$(srt_time "$t") --> $(srt_time "$end")"
    echo "${sentences[$i]}"
    echo "${translations[$i]}"
    echo
  } >> "$srt"
  echo "file '$wav'" >> "$list"
  echo "file '$work/gap.wav'" >> "$list"
  t=$(awk -v a="$end" -v g="$gap" 'BEGIN { printf "%.3f", a + g }')
done

ffmpeg -nostdin -loglevel error -f concat -safe 0 -i "$list" -c:a pcm_s16le "$work/speech.wav"
total=$(awk -v a="$t" 'BEGIN { printf "%.3f", a + 1.0 }')
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "testsrc2=size=640x360:rate=25:duration=$total" -i "$work/speech.wav" \
  -filter_complex "[1:a]apad[a]" -map 0:v -map "[a]" -t "$total" \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -b:a 64k -shortest "$work/sample.mp4"

mkdir -p "$out"
mv "$work/sample.mp4" "$out/$name.mp4.part"
mv "$out/$name.mp4.part" "$out/$name.mp4"
cp "$srt" "$out/$name.srt"
