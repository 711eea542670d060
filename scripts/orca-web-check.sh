#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a blind user hears on the web page: the page served on 127.0.0.1 in
# Firefox ESR, which shows it to the Orca screen reader through the desktop's
# accessibility bus (AT-SPI), driven by the keyboard, in Spanish, on a
# virtual display, and checked against what Orca spoke, as
# scripts/orca-check.sh does for the window (the session and its steps:
# scripts/lib/orca_session.sh).
#
# Usage: scripts/orca-web-check.sh [SITE]   (default: builds it, scripts/web.sh)
#   Needs the packages of `scripts/deps.sh orca` and Firefox ESR
#   (`deps.sh web-check`). Prints one line per step and "N passed, N
#   failed"; exits 1 if any step failed. ORCA_CHECK_KEEP=DIR keeps Orca's
#   log and the speech heard in DIR.
# Firefox is the user's in Spain with an English menu: its regional format
# from the system's settings (es_ES), so the page writes "2,755".
set -euo pipefail
cd "$(dirname "$0")/.."
command -v firefox-esr >/dev/null || { echo "missing firefox-esr: run scripts/deps.sh web-check" >&2; exit 2; }
if (($#)); then
  site=$(realpath "$1")
else
  site=$(bash scripts/web.sh 2>/dev/null | tail -n 1)
fi
[[ -f $site/index.html ]] || { echo "orca-web-check.sh: no page in $site" >&2; exit 2; }

source scripts/lib/orca_session.sh
orca_session_start

python3 web/serve.py "$site" 0 >"$work/serve.log" 2>&1 &
session_pids+=($!)
address_ready() { grep -q '^http://127\.0\.0\.1:[0-9]*/$' "$work/serve.log"; }
wait_until address_ready
address=$(head -n 1 "$work/serve.log")

# A profile of its own: no first-run pages, no offer to translate the page,
# nothing fetched from elsewhere; numbers and dates in the system's format.
profile=$work/firefox
mkdir -p "$profile"
cat >"$profile/user.js" <<'JS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("startup.homepage_welcome_url", "");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.normandy.enabled", false);
user_pref("app.update.auto", false);
user_pref("browser.translations.enable", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("intl.regional_prefs.use_os_locales", true);
user_pref("intl.accept_languages", "es-ES, es");
user_pref("accessibility.force_disabled", -1);
JS
# --kiosk: the page alone on the screen, as a user's tab is, with no
# browser bar for Tab to wander into.
GNOME_ACCESSIBILITY=1 MOZ_ENABLE_WAYLAND=0 firefox-esr --no-remote --profile "$profile" --kiosk "$address" \
  >"$work/firefox.log" 2>&1 &
session_pids+=($!)

# Each box is heard by its name (quantity and unit), its role and its whole
# value; the button by its name and what it does; Enter announces the five
# results; a wrong entry's box is read and closed. The focus starts in the
# angle, as in the window: the first Tab goes to the flux.
step "the page is loaded" "" "Ángulo del haz, grados entrada 38 seleccionado."
step "Tab: flux" "Tab" "Flujo luminoso, lumen entrada 50 seleccionado."
step "Tab: distance" "Tab" "Distancia, metros entrada 4 seleccionado."
step "Tab: diameter" "Tab" "Diámetro del área iluminada, metros entrada  12 caracteres guión seleccionado."
step "Tab: illuminance" "Tab" "Iluminancia en el centro, lux entrada  18 caracteres guión seleccionado."
step "Tab: the button" "Tab" \
  "Calcular botón de pulsación. Calcula los resultados a partir del flujo, el ángulo y la distancia."
step "Tab: area" "Tab" "Área iluminada, metros cuadrados entrada  15 caracteres guión seleccionado."
step "Tab: intensity" "Tab" "Intensidad, candelas entrada  19 caracteres guión seleccionado."
step "back to the flux" "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab" \
  "Flujo luminoso, lumen entrada 50 seleccionado."

# 1500 lm, Enter: the calculation is announced with its five results, in
# the system's regional format.
step "1500, Enter: the results announced" "$(type_keys 1500) Return" \
  "Calculado: iluminancia 273,869 lux; diámetro 2,755 metros; área 5,960 metros cuadrados; lado del cuadrado 2,4412 metros; intensidad 4381,905 candelas"
step "Tab: distance after it" "Tab" "Distancia, metros entrada 4 seleccionado."
step "Tab: diameter, whole" "Tab" "Diámetro del área iluminada, metros entrada 2,755 seleccionado."
step "Tab: illuminance, whole" "Tab" "Iluminancia en el centro, lux entrada 273,869 seleccionado."

# A bad entry: the error box is read, and closing it brings the user back to
# the box with its text.
step "back to the flux again" "shift+Tab shift+Tab shift+Tab" "Flujo luminoso, lumen entrada 1500 seleccionado."
step "abc, Enter: the error box read" "$(type_keys abc) Return" "conolux 'abc' is not a valid floating point value."
step "Enter closes it" "Return" "Flujo luminoso, lumen entrada"

# The lamp-file panel: its button, the file chosen in the browser's own
# dialog by its name (the dialog opens in the home folder: a short name
# leaves its completion less to get wrong than a path), the figures read out.
cp lamp/examples/downlight.ldt "$HOME/downlight.ldt"
step "Tab: the lamp file" "Tab Tab Tab Tab Tab Tab Tab Tab Tab" "Abrir fichero de lámpara"
step "space: the file dialog" "space" "Archivos"
step "its name, Enter: the figures read" "ctrl+l $(type_path downlight.ldt) Return" "Fichero downlight.ldt leído: Luminaria Downlight LED 20 W 60°, Flujo (lm) 1849,871"
step "Tab: the fill button" "Tab" "Poner flujo y apertura en el formulario botón"

# The room panels: each opened, its first box, Enter in it: the results.
step "Tab: Local" "Tab" "Local"
step "Enter opens it" "Return" "expandido"
step "Tab: its first box" "Tab" "Largo (m) entrada 8"
step "Enter: the room's results" "Return" "Luminarias 11 Lux medios 507,048"
step "Tab: Foco inclinado" "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab" "Foco inclinado contraído"
step "Enter opens it" "Return" "expandido"
step "Tab: its first box" "Tab" "Flujo (lm) entrada 450"
step "Enter: the spot's results" "Return" "Lux en el eje 373,295"
step "Tab: Cuadrícula" "Tab Tab Tab Tab Tab" "Cuadrícula contraído"
step "Enter opens it" "Return" "expandido"
step "Tab: its first box" "Tab" "Largo (m) entrada 8"
step "Enter: the grid's results" "Return" "Lux mínimos 458,026"

orca_session_summary
