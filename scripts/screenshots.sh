#!/usr/bin/env bash
# Regenerates the pictures of the README, of the user's manual and of docs/ from the programs
# themselves (under Xvfb, through the screenshot modes of the GUI tests), the picture of the
# command line in a terminal (its real output drawn by ImageMagick), then the examples of the
# README and of the manual (tools/manual/fill_examples.py). Run from anywhere; BUILD_DIR
# names the build folder (default: build/).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
shots=$root/docs/screenshots
work=$(mktemp -d "${TMPDIR:-/tmp}/orbitane-shots-XXXXXX")
trap 'rm -rf -- "$work"' EXIT

cmake --build "$build" --target orbitane-cli orbitane_manual desktop_gui_test dialogs_gui_test help_gui_test

xvfb() { xvfb-run -a -s "-screen 0 1600x1700x24 -noreset" "$@"; }
cd "$build/bin"

# The main window: the default series, and the Sun's day with its chart (README).
ORBITANE_SCREENSHOT=$work/main-window.png xvfb ../tests/bin/desktop_gui_test
ORBITANE_SCREENSHOT=$work/main-window-chart.png ORBITANE_SCREENSHOT_SCENE=chart xvfb ../tests/bin/desktop_gui_test
# The help window opened from the "?" menu.
ORBITANE_HELP_SHOT=$work/help-window.png WEBKIT_DISABLE_COMPOSITING_MODE=1 \
  xvfb ../tests/bin/help_gui_test --gtest_filter='HelpWindow.QuestionMark*'
# The dialogs, one program start each.
for name in object date-time coordinates iteration advanced-params preferences calculated-values about credits; do
  ORBITANE_DIALOG_SHOTS=$work ORBITANE_DIALOG_SHOT=$name xvfb ../tests/bin/dialogs_gui_test \
    --gtest_filter='DialogScreenshots.*'
done

# The command line in a terminal: the prompt, the command and what it prints.
args=(--body mars --centre topocentric --coords horizontal --reduction apparent --site 48.8566,2.3522,35
      --tz Europe/Paris --from "2026-12-15 18:00" --to "2026-12-15 23:00" --step 1h --values rise-set)
{
  printf '$ orbitane-cli --body mars --centre topocentric --coords horizontal --reduction apparent \\\n'
  printf '    --site 48.8566,2.3522,35 --tz Europe/Paris --from "2026-12-15 18:00" --to "2026-12-15 23:00" \\\n'
  printf '    --step 1h --values rise-set\n'
  ./orbitane-cli "${args[@]}" --quiet
  printf '$ \n'
} > "$work/terminal.txt"
# Drawn on a canvas sized from the text (8 by 17 pixels a character at 13 points); the text
# is passed as an argument, "%" and "\\" doubled (ImageMagick reads escapes in it), since the
# security policy forbids reading it from a file.
lines=$(wc -l < "$work/terminal.txt")
columns=$(awk '{ if (length($0) > m) m = length($0) } END { print m }' "$work/terminal.txt")
convert -size $((columns * 8 + 32))x$((lines * 17 + 32)) xc:'#1e2127' -font DejaVu-Sans-Mono -pointsize 13 \
  -fill '#d7dae0' -interline-spacing 1 -annotate +16+26 "$(sed 's/%/%%/g; s/\\/\\\\/g' "$work/terminal.txt")" -depth 8 \
  "$work/terminal.png"

for picture in "$work"/*.png; do
  mv -f -- "$picture" "$shots/"
done
echo "Images écrites dans $shots"

python3 "$root/tools/manual/fill_examples.py" --cli "$build/bin/orbitane-cli" \
  "$root/README.md" "$root"/data/manual/fr/*.html "$root"/data/manual/en/*.html
