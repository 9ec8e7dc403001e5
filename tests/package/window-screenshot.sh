#!/bin/sh
# window-screenshot.sh OUT.png OCR-LANGUAGE WORD PROGRAM [ARGUMENTS...]
# Run under xvfb-run. Starts PROGRAM on the X display, takes screenshots of the whole screen
# (ImageMagick's import, another process than the program) until tesseract reads WORD in one,
# then saves the program's window alone as OUT.png and the whole screen as OUT.screen.png and
# ends the program. Exits 0 when WORD was read, 1 when it was not within the time allowed.
set -u
out=$1
language=$2
word=$3
shift 3

"$@" &
program=$!
screen="${out%.png}.screen.png"
text="${out%.png}.txt"
found=no
tries=0
while [ $tries -lt 120 ]; do
    tries=$((tries + 1))
    sleep 1
    if ! kill -0 "$program" 2>/dev/null; then
        echo "window-screenshot: the program ended before showing \"$word\"" >&2
        break
    fi
    import -window root "$screen" 2>/dev/null || continue
    tesseract "$screen" - -l "$language" >"$text" 2>/dev/null || continue
    if grep -qF "$word" "$text"; then
        found=yes
        break
    fi
done

if [ $found = yes ]; then
    window=$(xwininfo -root -tree | awk '/"KORVAT/ { print $1; exit }')
    if [ -z "$window" ] || ! import -window "$window" "$out" 2>/dev/null; then
        cp "$screen" "$out"
    fi
else
    echo "window-screenshot: \"$word\" not read; the screen read:" >&2
    cat "$text" >&2 2>/dev/null
fi
kill -TERM "$program" 2>/dev/null
wait "$program"
[ $found = yes ]
