#!/usr/bin/env bash
# Fails while a text of the interface has no English translation.
#
# The Russian texts in the sources are the source texts; the English ones
# live in translations/Quorvel02_en.ts. This script runs lupdate over the
# sources into a temporary copy of that file and counts the entries left
# unfinished (new or changed texts): any at all fails the check.
#
# After adding or changing texts, bring the file up to date with
#   scripts/check-translations.sh --update
# which runs the same lupdate on the file in the tree:
#   lupdate -locations none -no-obsolete -source-language ru_RU -target-language en_US \
#     -extensions cpp,h,ui base app device timing storage analysis view dialogs sound \
#     -ts translations/Quorvel02_en.ts
# then give every entry marked type="unfinished" its English text (Qt
# Linguist, `linguist translations/Quorvel02_en.ts`, or any text editor:
# write the text and drop the type="unfinished" attribute) and run this
# script again.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

lupdate=${LUPDATE:-}
if [[ -z "$lupdate" ]]; then
  for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)"; do
    if [[ -n "$candidate" && -x "$candidate" ]]; then
      lupdate=$candidate
      break
    fi
  done
fi
if [[ -z "$lupdate" ]]; then
  echo "check-translations: lupdate not found (Debian package qt6-l10n-tools)" >&2
  exit 1
fi

ts=translations/Quorvel02_en.ts
sources=(base app device timing storage analysis view dialogs sound)
run_lupdate() {
  "$lupdate" -silent -locations none -no-obsolete -source-language ru_RU -target-language en_US \
    -extensions cpp,h,ui "${sources[@]}" -ts "$1"
}

if [[ "${1:-}" == "--update" ]]; then
  run_lupdate "$ts"
  echo "check-translations: $ts updated; translate its unfinished entries"
  exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$ts" "$tmp/check.ts"
run_lupdate "$tmp/check.ts"

# An entry without its English text: new or changed in the sources
# (unfinished), or finished with an empty text.
unfinished=$(grep -c 'type="unfinished"' "$tmp/check.ts" || true)
empty=$(grep -c '<translation></translation>' "$tmp/check.ts" || true)
if (( unfinished > 0 || empty > 0 )); then
  echo "check-translations: $unfinished text(s) without an English translation, $empty empty:" >&2
  # The source text of each, to find it in the sources.
  python3 - "$tmp/check.ts" >&2 <<'PY'
import sys
import xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter('context'):
    name = context.findtext('name')
    for message in context.iter('message'):
        translation = message.find('translation')
        if translation.get('type') == 'unfinished' or not (translation.text or '').strip():
            print(f'  {name}: {message.findtext("source")}')
PY
  echo "check-translations: run scripts/check-translations.sh --update and translate them" >&2
  exit 1
fi
echo "check-translations: every text has an English translation"
