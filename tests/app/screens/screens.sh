#!/usr/bin/env bash
# screens.sh SHOW_WINDOW OUTDIR: photographs windows of the program in Polish, German and Russian
# on a virtual X display (the real xcb platform, screenshots taken by another process) and reads
# them with OCR. Every listed word must be read whole: a caption cut by a widget too narrow for its
# language loses its last letters and fails. The pictures stay in OUTDIR for a person to look at.
set -uo pipefail
show=$(realpath "$1")
out=$2
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${KX_SCREENS_INNER:-}" ]; then
  export KX_SCREENS_INNER=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$here/screens.sh" "$show" "$out"
fi

failures=0
# shoot LANGUAGE-POSITION OCR-LANGUAGE WINDOW WORD...
shoot() {
  local position=$1 ocr=$2 window=$3
  shift 3
  local name="$out/${ocr}-${window}"
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  QT_QPA_PLATFORM=xcb "$show" "$position" "$window" >"$fifo" 2>"$name.log" &
  local pid=$!
  if ! timeout 90 grep -q -m1 READY <"$fifo"; then
    echo "FAIL $ocr $window: the window did not come up"; cat "$name.log"
    failures=$((failures + 1)); kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -f "$fifo"; return
  fi
  import -window root "$name.png"
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -f "$fifo"
  # Enlarged for the OCR, which reads small screen text poorly.
  convert "$name.png" -resize 200% "$name-ocr.png"
  tesseract "$name-ocr.png" "$name" -l "$ocr" --psm 11 >/dev/null 2>&1
  local text
  text=$(tr -s '[:space:]' ' ' <"$name.txt")
  local word
  for word in "$@"; do
    if ! grep -qiF -- "$word" <<<"$text"; then
      echo "FAIL $ocr $window: \"$word\" not read whole (see $name.png)"
      failures=$((failures + 1))
    fi
  done
}

shoot 1 pol main "Urządzenie" "Eksport danych" "Zaznacz wyniki według daty" "Nazwa wprowadzona w KX"
shoot 2 deu main "Gerät" "Als PDF exportieren" "Daten exportieren" "markieren" "Im KX eingegebener Name"
shoot 5 rus main "Прибор" "Экспорт данных" "Связаться с нами" "Отметить результаты по дате"
shoot 2 deu confirm-object "Ein Tier und seine Datensätze werden gelöscht"
shoot 1 pol confirm-object "Usuwanie zwierzęcia i jego rekordów"
shoot 5 rus confirm-object "Удаление животного и его записей"
shoot 1 pol editor "Wprowadź opis:"
shoot 2 deu progress "FTDI-Treiber wird installiert"
shoot 5 rus chart "Сохранить как изображение" "Печать графика"
shoot 2 deu preview "Seite einrichten" "Seitenbreite" "Verkleinern" "Vergrößern" "Messergebnisse"
shoot 1 pol preview "Wyniki pomiarów"
shoot 5 rus preview "Результаты измерений"
shoot 1 pol info "Microsoft Office Excel nie jest" "zainstalowany"

if [ "$failures" -ne 0 ]; then
  echo "$failures text(s) not read whole"
  exit 1
fi
echo "all texts read whole"
