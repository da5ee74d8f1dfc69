#!/usr/bin/env bash
# Plays the real program through long sessions over many drawings and checks every NC
# program it writes. Meant for the sanitizer build: the program's exit status carries any
# AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer report.
#
#   tests/e2e/play_every_drawing.sh BUILD WORK DRAWING...
#
# Two sessions run side by side, one in each pair of output forms (relative without a point
# and two digits; absolute with a point and three digits); the drawings are dealt to them in
# turn, the samples to both. Each session opens its drawings one after the other and on
# each: presses every key (on the whole drawing, at the zoom-in and the zoom-out limits),
# clicks a grid of points in every pick mode with the router and with the drill, answers
# the depth and step-number dialogs with odd texts, and presses F9 after each path. One
# session also fills the step and point lists and presses every key with them full. Then
# nc_folder_check runs every written program through the program check. The scripts and
# what the sessions printed stay in WORK.
set -euo pipefail

build=$1
work=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
samples=$(cd "$here/../../samples/NC/NCDXF" && pwd)

# The view's client area and the grid of clicks over it, in client pixels.
readonly width=640 height=480
readonly columns="20 95 170 245 320 395 470 545 620"
readonly rows="20 108 196 284 372 460"

every_key() {
  # The operator's keys, then every other kind: letters, digits, function keys, the
  # accelerators (Ctrl+O opens a dialog that the script cancels), the Japanese keyboard's
  # own keys, modifiers alone. Backspace, F8 and F9 come last, as they change the lists, and
  # F1 at the very end, as it leaves the zoom.
  local keys=(PageUp PageDown Left Right Up Down A F2)
  local k
  for k in {B..Z} {0..9}; do keys+=("Key_$k"); done
  for k in {3..24}; do keys+=("Key_F$k"); done
  keys+=(Key_Escape Key_Tab Key_Backtab Key_Return Key_Enter Key_Insert Key_Delete Key_Home
    Key_End Key_Pause Key_Print Key_CapsLock Key_NumLock Key_ScrollLock Key_Shift Key_Control
    Key_Alt Key_Meta Key_Menu Key_Zenkaku_Hankaku Key_Henkan Key_Muhenkan Key_Hiragana_Katakana
    Key_Eisu_toggle Key_yen Key_Kanji Key_VolumeUp Key_Direction_L
    Ctrl+O Ctrl+C Ctrl+V Ctrl+X Ctrl+Z Alt+Backspace Shift+F6 Ctrl+Insert Shift+Insert
    Shift+Delete Ctrl+A Shift+A Alt+F2 Ctrl+F9 Ctrl+Shift+PgUp Meta+Space)
  for k in "${keys[@]}"; do echo "key $k"; done
  # A zoom window of no size, then one dragged.
  echo "key Space"
  echo "click-px 300 200"
  echo "key Space"
  echo "drag 100 100 400 300"
  echo "key Backspace"
  echo "key F8"
  echo "key F9"
  echo "key F1"
}

# Every key on the whole drawing, at the zoom-in limit (the arrows then pan to the drawing's
# edges) and at the zoom-out limit.
keys_at_the_limits() {
  local i
  every_key
  for i in {1..40}; do echo "key PageUp"; done
  every_key
  for i in {1..40}; do echo "key PageDown"; done
  every_key
}

# A click at every point of the grid, each after the keys given (none, A, F2); F8 once half
# way, F9 at the end.
grid() {
  local x y n=0
  for y in $rows; do
    for x in $columns; do
      local key
      for key in "$@"; do echo "key $key"; done
      echo "click-px $x $y"
      n=$((n + 1))
      [[ $n -eq 27 ]] && echo "key F8"
    done
  done
  echo "key F9"
}

odd_texts() {
  local huge
  huge=$(printf '9%.0s' {1..4000})
  printf '%s\n' '!empty' '!cancel' '０' '１２．５' '－３' '　７' '-5' '+2.125' '-0' 'nan' 'inf' \
    '-inf' '1e400' '-1e400' '1e-400' '0x1A' '2.5e+3' '0.0049' '３０ｍｍ' 'abc' '12abc' '−4' \
    '2147483647' '2147483648' '-2147483649' '99999999999999999999' "$huge" "-$huge" "0.$huge"
}

# Each odd text in each dialog: a depth, then two picks at it and F9 (a depth that no program
# can hold keeps the path, which the undo then takes back); a step number, then a pick and F9.
dialogs() {
  local text i
  while IFS= read -r text; do
    echo "button 1003 $text"
    echo "click-px 320 240"
    echo "click-px 170 196"
    echo "key F9"
    for i in {1..3}; do echo "key Backspace"; done
  done < <(odd_texts)
  echo "button 1003 27"
  while IFS= read -r text; do
    echo "button 1013 $text"
    echo "click-px 320 240"
    echo "key F9"
  done < <(odd_texts)
  echo "button 1013 1"
}

session_on() {
  echo "# $1"
  echo "open $1"
  echo "state"
  keys_at_the_limits
  # The router (as the session starts and as each drawing leaves it), then the drill.
  grid
  grid A
  echo "button 1004"
  grid F2
  echo "button 1002"
  grid
  grid A
  grid F2
  echo "button 1002"
  dialogs
  echo "state"
}

# On the plate: its origin, then passing points until the point list is full, F8 and more
# until the step list is full; every key and each kind of pick with both lists full; F9.
full_lists() {
  local i
  echo "# full lists"
  echo "open $samples/PLATE.DXF"
  echo "click 1 1"
  for i in {1..260}; do
    echo "click 11 10"
    echo "click 49 11"
  done
  echo "key F8"
  for i in {1..260}; do
    echo "click 11 10"
    echo "click 49 11"
  done
  echo "key F8"
  for i in {1..5}; do echo "click 11 10"; done
  echo "state"
  echo "button 1003 5"
  echo "key A"
  echo "click 40 50"
  echo "key F2"
  echo "click 11 10"
  echo "button 1002"
  echo "click 11 10"
  echo "button 1002"
  every_key
  echo "state"
}

# The script of one session: the output form, every key and the dialogs before any
# drawing, then each drawing in turn.
script() {
  local form=$1
  shift
  echo "# Generated by tests/e2e/play_every_drawing.sh."
  echo "size $width $height"
  if [[ $form == absolute ]]; then
    echo "button 1017"
    echo "button 1000"
    echo "button 1001"
  fi
  every_key
  grid
  dialogs
  [[ $form == relative ]] && full_lists
  local drawing
  for drawing in "$@"; do session_on "$drawing"; done
  echo "menu about"
  echo "open-cancel"
  echo "menu exit"
}

mkdir -p "$work"
relative=("$samples"/*.DXF)
absolute=("$samples"/*.DXF)
turn=0
for drawing in "$@"; do
  [[ -f $drawing ]] || continue
  if [[ $turn -eq 0 ]]; then relative+=("$drawing"); else absolute+=("$drawing"); fi
  turn=$((1 - turn))
done

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
status=0
pids=()
for form in relative absolute; do
  root="$work/$form"
  rm -rf "$root"
  mkdir -p "$root"
  if [[ $form == relative ]]; then
    script relative "${relative[@]}" >"$work/$form.play"
  else
    script absolute "${absolute[@]}" >"$work/$form.play"
  fi
  QT_QPA_PLATFORM=offscreen "$build/src/app/vantok" --play "$work/$form.play" --nc-root "$root" \
    >"$work/$form.out" 2>"$work/$form.err" &
  pids+=($!)
done
for i in 0 1; do
  form=$([[ $i -eq 0 ]] && echo relative || echo absolute)
  if ! wait "${pids[$i]}"; then
    echo "play_every_drawing: the $form session failed:" >&2
    tail -n 40 "$work/$form.err" >&2
    status=1
  elif grep -q -e 'Sanitizer' -e 'runtime error' "$work/$form.err"; then
    echo "play_every_drawing: the $form session reported:" >&2
    tail -n 40 "$work/$form.err" >&2
    status=1
  fi
done
"$build/tests/ncout/nc_folder_check" 2 "$work/relative/NC/NCSTEP" || status=1
"$build/tests/ncout/nc_folder_check" 3 "$work/absolute/NC/NCSTEP" || status=1
exit $status
