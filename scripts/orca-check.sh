#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a blind user hears: the real conolux driven by the keyboard under the
# Orca screen reader, in Spanish, on a virtual display with a window manager,
# checked against what Orca spoke (the session and its steps:
# scripts/lib/orca_session.sh).
#
# Usage: scripts/orca-check.sh [path/to/conolux]   (default: build/app/conolux)
#   Needs the packages of `scripts/deps.sh orca`. Prints one line per step and
#   "N passed, N failed"; exits 1 if any step failed. ORCA_CHECK_KEEP=DIR keeps
#   Orca's log and the speech heard in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/app/conolux}")
source scripts/lib/orca_session.sh
orca_session_start

printf 'Lux\r\n' >"$work/cwd/luxnecesa.txt"
printf 'Vatios\r\n' >"$work/cwd/equival.txt"
(cd "$work/cwd" && exec "$program" 2>"$work/program.err") &
session_pids+=($!)

# Each box is heard by its name (quantity and unit), its role, and its whole
# value; leaving a box says nothing of its selection.
unselected="Texto no seleccionado"
step "window opens on the angle" "" "Ángulo del haz, grados texto. 38 seleccionado."
step "Tab: flux" "Tab" "Flujo luminoso, lumen texto. 50 seleccionado." "$unselected"
step "Tab: distance" "Tab" "Distancia, metros texto. 4 seleccionado." "$unselected"
step "Tab: diameter" "Tab" "Diámetro del área iluminada, metros texto. 12 caracteres guión seleccionado." "$unselected"
step "Tab: illuminance" "Tab" "Iluminancia en el centro, lux texto. 18 caracteres guión seleccionado." "$unselected"
step "Tab: area" "Tab" "Área iluminada, metros cuadrados texto. 15 caracteres guión seleccionado." "$unselected"
step "Tab: the button" "Tab" "Calcular botón" "$unselected"
step "Tab: intensity" "Tab" "Intensidad, candelas texto. 19 caracteres guión seleccionado." "$unselected"
step "back to the flux" "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab" \
  "Flujo luminoso, lumen texto. 50 seleccionado."

# 1500 lm, Enter: the calculation is announced with its five results.
step "1500, Enter: the results announced" "$(type_keys 1500) Return" \
  "notificación Calculado: iluminancia 273,869 lux; diámetro 2,755 metros; área 5,960 metros cuadrados; lado del cuadrado 2,4412 metros; intensidad 4381,905 candelas."
step "Tab: distance after it" "Tab" "Distancia, metros texto. 4 seleccionado."
step "Tab: diameter, whole" "Tab" "Diámetro del área iluminada, metros texto. 2,755 seleccionado."
step "Tab: illuminance, whole" "Tab" "Iluminancia en el centro, lux texto. 273,869 seleccionado."
step "Tab: area, whole" "Tab" "Área iluminada, metros cuadrados texto. 5,960 seleccionado."
step "Tab Tab: intensity, whole" "Tab Tab" "Intensidad, candelas texto. 4381,905 seleccionado."

# A bad entry: the error box is read, and closing it brings the user back to
# the box with its whole text.
step "back to the flux again" "shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab" \
  "Flujo luminoso, lumen texto. 1500 seleccionado."
step "abc, Enter: the error box" "a b c Return" "'abc' is not a valid floating point value."
step "Enter closes it" "Return" "Flujo luminoso, lumen texto. abc"

# Alt+C: the About box, read whole; Escape closes it.
step "Alt+C: the About box" "alt+c" "Conolux 1.0, cálculo de iluminación. © J. Conolux"
step "Escape closes it" "Escape" "Flujo luminoso, lumen texto. abc"

orca_session_summary
