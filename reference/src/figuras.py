#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the figures of the reference notes as SVG files.

    python3 figuras.py OUT_DIR

The colours of the kelvin scale are computed, not picked: the black body's
spectrum goes through the CIE 1931 colour-matching functions (the multi-lobe
Gaussian fit of Wyman, Sloan and Shirley, 2013) into sRGB.
"""
import math
import os
import sys

FONT = "font-family=\"Liberation Sans\""
BLUE = "#1f4e79"
GREY = "#4a4a4a"

# CIE photopic V(λ) and scotopic V'(λ), every 10 nm from 380 to 780 nm.
V_PHOTOPIC = [0.000039, 0.00012, 0.000396, 0.00121, 0.004, 0.0116, 0.023, 0.038,
              0.06, 0.09098, 0.13902, 0.20802, 0.323, 0.503, 0.71, 0.862, 0.954,
              0.99495, 0.995, 0.952, 0.87, 0.757, 0.631, 0.503, 0.381, 0.265,
              0.175, 0.107, 0.061, 0.032, 0.017, 0.00821, 0.004102, 0.002091,
              0.001047, 0.00052, 0.000249, 0.00012, 0.00006, 0.00003, 0.000015]
V_SCOTOPIC = [0.000589, 0.002209, 0.00929, 0.03484, 0.0966, 0.1998, 0.3281, 0.455,
              0.567, 0.676, 0.793, 0.904, 0.982, 0.997, 0.935, 0.811, 0.65, 0.481,
              0.3288, 0.2076, 0.1212, 0.0655, 0.03315, 0.01593, 0.00737, 0.003335,
              0.001497, 0.000677, 0.0003129, 0.000148, 0.0000715, 0.00003533,
              0.0000178, 0, 0, 0, 0, 0, 0, 0, 0]


def lobe(x, mu, s1, s2):
    s = s1 if x < mu else s2
    return math.exp(-0.5 * ((x - mu) / s) ** 2)


def cmf(nm):
    x = 1.056 * lobe(nm, 599.8, 37.9, 31.0) + 0.362 * lobe(nm, 442.0, 16.0, 26.7) \
        - 0.065 * lobe(nm, 501.1, 20.4, 26.2)
    y = 0.821 * lobe(nm, 568.8, 46.9, 40.5) + 0.286 * lobe(nm, 530.9, 16.3, 31.1)
    z = 1.217 * lobe(nm, 437.0, 11.8, 36.0) + 0.681 * lobe(nm, 459.0, 26.0, 13.8)
    return x, y, z


def srgb(xyz):
    x, y, z = xyz
    r = 3.2406 * x - 1.5372 * y - 0.4986 * z
    g = -0.9689 * x + 1.8758 * y + 0.0415 * z
    b = 0.0557 * x - 0.2040 * y + 1.0570 * z
    m = max(r, g, b) or 1.0
    out = []
    for c in (r / m, g / m, b / m):
        c = max(0.0, min(1.0, c))
        c = 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055
        out.append(round(255 * c))
    return "#%02x%02x%02x" % tuple(out)


def wavelength_colour(nm):
    # Pure spectral colours lie outside every screen's gamut; the usual
    # piecewise ramp between the hues the eye names reads best on paper.
    if nm < 440:
        r, g, b = (440 - nm) / 60, 0.0, 1.0
    elif nm < 490:
        r, g, b = 0.0, (nm - 440) / 50, 1.0
    elif nm < 510:
        r, g, b = 0.0, 1.0, (510 - nm) / 20
    elif nm < 580:
        r, g, b = (nm - 510) / 70, 1.0, 0.0
    elif nm < 645:
        r, g, b = 1.0, (645 - nm) / 65, 0.0
    else:
        r, g, b = 1.0, 0.0, 0.0
    # The eye sees little near both ends of the band.
    fade = 1.0
    if nm < 420:
        fade = 0.3 + 0.7 * (nm - 380) / 40
    elif nm > 700:
        fade = 0.3 + 0.7 * (780 - nm) / 80
    return "#%02x%02x%02x" % tuple(round(255 * (c * fade) ** 0.8) for c in (r, g, b))


def kelvin_colour(kelvin):
    c1, c2 = 3.7418e-16, 1.4388e-2
    X = Y = Z = 0.0
    for nm in range(380, 781, 5):
        lam = nm * 1e-9
        p = c1 / (lam ** 5 * (math.exp(c2 / (lam * kelvin)) - 1))
        x, y, z = cmf(nm)
        X, Y, Z = X + p * x, Y + p * y, Z + p * z
    return srgb((X / Y, 1.0, Z / Y))


def svg(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<rect width="%d" height="%d" fill="#ffffff"/>\n%s</svg>\n'
            % (width, height, width, height, width, height, body))


def text(x, y, s, size=15, anchor="middle", colour="#1a1a1a", weight="normal", extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return ('<text x="%.1f" y="%.1f" %s font-size="%s" text-anchor="%s" fill="%s" font-weight="%s"%s>%s</text>\n'
            % (x, y, FONT, size, anchor, colour, weight, extra, s))


def line(x1, y1, x2, y2, colour=GREY, width=1.5, extra=""):
    return ('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="%s" stroke-width="%s"%s/>\n'
            % (x1, y1, x2, y2, colour, width, extra))


def arrow_head(x, y, angle, colour=GREY, size=9):
    a = math.radians(angle)
    pts = [(x, y),
           (x - size * math.cos(a - 0.4), y - size * math.sin(a - 0.4)),
           (x - size * math.cos(a + 0.4), y - size * math.sin(a + 0.4))]
    return '<polygon points="%s" fill="%s"/>\n' % (" ".join("%.1f,%.1f" % p for p in pts), colour)


def dimension(x1, y1, x2, y2, label, offset=(0, -8), colour=GREY, size=15):
    angle = math.degrees(math.atan2(y2 - y1, x2 - x1))
    return (line(x1, y1, x2, y2, colour, 1.2) + arrow_head(x2, y2, angle, colour)
            + arrow_head(x1, y1, angle + 180, colour)
            + text((x1 + x2) / 2 + offset[0], (y1 + y2) / 2 + offset[1], label, size, colour=colour))


def colour_strip(x0, x1, y, height, colours):
    """A bar of colour steps from x0 to x1. Each step reaches under the whole
    of the next one, so that no sliver of background shows between two steps
    when a viewer smooths their edges."""
    step = (x1 - x0) / len(colours)
    return "".join('<rect x="%.2f" y="%d" width="%.2f" height="%d" fill="%s"/>\n' % (
        x0 + step * i, y, step * (2 if i + 1 < len(colours) else 1), height, colour)
        for i, colour in enumerate(colours))


def spectrum():
    """The whole electromagnetic spectrum on a log scale, and the visible band."""
    w, h = 900, 400
    left, right = 40, 860
    lo, hi = -14.0, 3.0          # log10 of the wavelength in metres
    def xpos(metres):
        return left + (math.log10(metres) - lo) / (hi - lo) * (right - left)
    bands = [("Rayos gamma", 1e-14, 1e-11, "#6a4c93"), ("Rayos X", 1e-11, 1e-8, "#8e7cc3"),
             ("UV", 1e-8, 3.8e-7, "#b4a7d6"), ("", 3.8e-7, 7.8e-7, None),
             ("Infrarrojo", 7.8e-7, 1e-3, "#e6a57e"), ("Microondas", 1e-3, 1.0, "#f4cccc"),
             ("Radio", 1.0, 1e3, "#d9ead3")]
    b = text(w / 2, 22, "Longitud de onda (escala logarítmica)", 16, colour=BLUE, weight="bold")
    y0, y1 = 66, 126
    for name, a, z, col in bands:
        xa, xz = xpos(a), xpos(z)
        if col:
            b += '<rect x="%.1f" y="%d" width="%.1f" height="%d" fill="%s" stroke="#ffffff"/>\n' % (
                xa, y0, xz - xa, y1 - y0, col)
            b += text((xa + xz) / 2, y0 + 35, name, 15 if xz - xa > 60 else 13)
    xv0, xv1 = xpos(3.8e-7), xpos(7.8e-7)
    b += colour_strip(xv0, xv1, y0, y1 - y0, [wavelength_colour(380 + i * 10 + 5) for i in range(40)])
    for exp, label in [(-12, "1 pm"), (-9, "1 nm"), (-6, "1 µm"), (-3, "1 mm"), (0, "1 m"), (3, "1 km")]:
        x = xpos(10 ** exp)
        b += line(x, y1, x, y1 + 8) + text(x, y1 + 24, label, 15)
    b += text(left, y0 - 10, "← más energía por fotón, frecuencia más alta", 15, "start", GREY)
    b += text(right, y0 - 10, "menos energía, frecuencia más baja →", 15, "end", GREY)
    # The visible band, magnified.
    vy0, vy1, vl, vr = 250, 310, 120, 780
    b += ('<path d="M %.1f %d L %d %d L %d %d L %.1f %d" fill="none" stroke="%s" stroke-width="1.2" '
          'stroke-dasharray="5,4"/>\n' % (xv0, y1, vl, vy0, vr, vy0, xv1, y1, GREY))
    steps = 200
    b += colour_strip(vl, vr, vy0, vy1 - vy0, [wavelength_colour(380 + 400 * (i + 0.5) / steps) for i in range(steps)])
    for nm in range(400, 781, 50):
        x = vl + (vr - vl) * (nm - 380) / 400
        b += line(x, vy1, x, vy1 + 7) + text(x, vy1 + 22, "%d" % nm, 15)
    b += text(vl - 8, vy1 + 22, "nm", 15, anchor="end")
    b += text((vl + vr) / 2, vy0 - 12, "Luz visible: 380 a 780 nm", 15, colour=BLUE, weight="bold")
    for i, (nm, name) in enumerate([(415, "violeta"), (465, "azul"), (530, "verde"),
                                    (577, "amarillo"), (605, "naranja"), (690, "rojo")]):
        x = vl + (vr - vl) * (nm - 380) / 400
        b += line(x, vy1 + 27, x, vy1 + (33 if i % 2 == 0 else 50), GREY, 1)
        b += text(x, vy1 + (47 if i % 2 == 0 else 64), name, 15, colour=GREY)
    return svg(w, h, b)


def sensitivity():
    """The eye's relative sensitivity by day and by night."""
    w, h = 800, 400
    left, right, top, bottom = 80, 770, 30, 320
    def pos(nm, v):
        return left + (right - left) * (nm - 380) / 400, bottom - (bottom - top) * v
    b = ""
    steps = 160
    b += colour_strip(left, right, bottom + 2, 12, [wavelength_colour(380 + 400 * (i + 0.5) / steps) for i in range(steps)])
    for v in (0, 0.25, 0.5, 0.75, 1.0):
        _, y = pos(380, v)
        b += line(left, y, right, y, "#d0d7de", 1) + text(left - 8, y + 5, ("%.2f" % v).replace(".", ","), 15, "end")
    for nm in range(400, 781, 50):
        x, _ = pos(nm, 0)
        b += text(x, bottom + 34, "%d" % nm, 15)
    b += text((left + right) / 2, h - 12, "Longitud de onda (nm)", 16, colour=GREY)
    b += text(22, (top + bottom) / 2, "Sensibilidad relativa", 16, colour=GREY,
              extra=' transform="rotate(-90 22 %d)"' % ((top + bottom) / 2))
    for data, colour, dash in [(V_PHOTOPIC, "#c0392b", ""), (V_SCOTOPIC, BLUE, ' stroke-dasharray="7,5"')]:
        pts = " ".join("%.1f,%.1f" % pos(380 + 10 * i, v) for i, v in enumerate(data))
        b += '<polyline points="%s" fill="none" stroke="%s" stroke-width="2.5"%s/>\n' % (pts, colour, dash)
    x, y = pos(555, 1.0)
    b += text(x + 10, y - 6, "de día (fotópica), máximo en 555 nm", 16, "start", "#c0392b")
    # At the top left, clear of the axis labels and of the curve.
    b += text(left + 6, top + 20, "de noche (escotópica),", 15, "start", BLUE)
    b += text(left + 6, top + 38, "máximo en 507 nm", 15, "start", BLUE)
    return svg(w, h, b)


def cone():
    """The calculator's model: a cone of light from the lamp to a surface."""
    w, h = 800, 470
    ax, ay = 300, 60                     # lamp
    d = 300                              # distance on the drawing
    half = math.radians(19)
    r = d * math.tan(half)
    cy = ay + d
    b = ('<polygon points="%d,%d %d,%d %d,%d %d,%d" fill="#eef1f4" stroke="#c3cbd3"/>\n'
         % (90, cy + 75, 510, cy + 75, 450, cy - 40, 150, cy - 40))
    b += ('<polygon points="%d,%d %.1f,%d %.1f,%d" fill="#fff2b3" stroke="none"/>\n'
          % (ax, ay, ax - r, cy, ax + r, cy))
    b += '<ellipse cx="%d" cy="%d" rx="%.1f" ry="28" fill="#ffe680" stroke="#c9a400" stroke-width="1.5"/>\n' % (ax, cy, r)
    b += line(ax, ay, ax - r, cy, "#c9a400", 1.5) + line(ax, ay, ax + r, cy, "#c9a400", 1.5)
    b += '<rect x="%d" y="%d" width="40" height="26" rx="5" fill="%s"/>\n' % (ax - 20, ay - 30, GREY)
    b += '<circle cx="%d" cy="%d" r="7" fill="#ffd200" stroke="%s"/>\n' % (ax, ay, GREY)
    b += line(ax, ay, ax, cy, BLUE, 1.5, ' stroke-dasharray="6,4"')
    b += text(ax + 10, ay + d * 0.72, "d", 20, "start", BLUE, "bold", ' font-style="italic"')
    # Half-angle arc.
    rr = 120
    a0, a1 = math.radians(90), math.radians(90 - 19)
    b += ('<path d="M %.1f %.1f A %d %d 0 0 0 %.1f %.1f" fill="none" stroke="%s" stroke-width="1.5"/>\n'
          % (ax + rr * math.cos(a0), ay + rr * math.sin(a0), rr, rr, ax + rr * math.cos(a1),
             ay + rr * math.sin(a1), "#c0392b"))
    b += text(ax + 44, ay + rr + 8, "θ/2", 18, "start", "#c0392b", "bold", ' font-style="italic"')
    b += dimension(ax, cy, ax + r, cy, "", colour="#c0392b")
    b += text(ax + r / 2, cy - 8, "r", 20, "middle", "#c0392b", "bold", ' font-style="italic"')
    b += dimension(ax - r, cy + 44, ax + r, cy + 44, "", colour=GREY)
    b += text(ax, cy + 72, "diámetro 2r", 15, colour=GREY)
    ra = 55
    b += ('<path d="M %.1f %.1f A %d %d 0 0 0 %.1f %.1f" fill="none" stroke="%s" stroke-width="1.5"/>\n'
          % (ax - ra * math.sin(half), ay + ra * math.cos(half), ra, ra, ax + ra * math.sin(half),
             ay + ra * math.cos(half), "#c0392b"))
    b += line(ax - ra * math.sin(half) - 4, ay + ra * math.cos(half) + 2, ax - 120, ay + 80, "#c0392b", 1)
    b += text(ax - 124, ay + 96, "θ: ángulo del haz", 15, "end", "#c0392b")
    # Formulas.
    fx, fy = 520, 80
    rows = [("Radio", "r = d · tan(θ/2)"), ("Área", "A = π · r²"), ("Lado del cuadrado", "√A"),
            ("Ángulo sólido", "Ω = 2π · (1 − cos(θ/2))"), ("Intensidad", "I = Φ / Ω   [cd]"),
            ("Iluminancia en el centro", "E = I / d²   [lx]"), ("Iluminancia media", "Φ / A   [lx]")]
    b += '<rect x="%d" y="%d" width="270" height="%d" rx="8" fill="#eef4fa" stroke="#9fb6cc"/>\n' % (
        fx - 15, fy - 35, 48 * len(rows) + 20)
    for i, (name, f) in enumerate(rows):
        b += text(fx, fy - 8 + 48 * i, name, 15, "start", GREY)
        b += text(fx, fy + 10 + 48 * i, f, 16, "start", BLUE, "bold")
    b += text(ax, ay - 40, "lámpara: flujo Φ", 15, colour=GREY)
    return svg(w, h, b)


def kelvin_scale():
    """The colour of light from 1500 K to 10000 K, with familiar sources."""
    w, h = 900, 315
    left, right, y0, y1 = 40, 860, 108, 168
    lo, hi = 1500, 10000
    def xpos(k):
        return left + (right - left) * (k - lo) / (hi - lo)
    b = text(w / 2, 24, "Temperatura de color correlacionada (K)", 16, colour=BLUE, weight="bold")
    steps = 170
    b += colour_strip(left, right, y0, y1 - y0, [kelvin_colour(lo + (hi - lo) * (i + 0.5) / steps) for i in range(steps)])
    b += '<rect x="%d" y="%d" width="%d" height="%d" fill="none" stroke="#9aa5b1"/>\n' % (left, y0, right - left, y1 - y0)
    for k in range(2000, 10001, 1000):
        x = xpos(k)
        b += line(x, y1, x, y1 + 7) + text(x, y1 + 23, "%d" % k, 15)
    marks = [(1900, "vela"), (2700, "incandescente"), (3200, "tungsteno de teatro"),
             (4000, "LED neutro"), (5250, "sol de mediodía"), (6500, "cielo nublado"),
             (9000, "cielo azul, sombra")]
    # Three heights, so that no label runs into a neighbour's tick.
    rises = [14, 34, 54, 14, 34, 14, 34]
    for (k, name), rise in zip(marks, rises):
        x = xpos(k)
        b += line(x, y0 - 4, x, y0 - rise, GREY, 1)
        b += text(x, y0 - rise - 6, name, 14, colour=GREY)
    for a, z, name in [(2000, 3300, "cálida"), (3300, 5300, "neutra"), (5300, 10000, "fría / luz día")]:
        xa, xz = xpos(a), xpos(z)
        b += line(xa + 2, y1 + 48, xz - 2, y1 + 48, BLUE, 2)
        b += line(xa + 2, y1 + 42, xa + 2, y1 + 54, BLUE, 2) + line(xz - 2, y1 + 42, xz - 2, y1 + 54, BLUE, 2)
        b += text((xa + xz) / 2, y1 + 74, name, 16, colour=BLUE, weight="bold")
    b += text(w / 2, h - 14, "Los colores son aproximados: dependen de la pantalla o de la impresora.",
              12, colour=GREY, extra=' font-style="italic"')
    return svg(w, h, b)


def led_circuit():
    """An indicator LED fed from a voltage source through a series resistor."""
    w, h = 720, 270
    b = ""
    # Source on the left.
    b += line(100, 60, 100, 120, "#1a1a1a", 2) + line(100, 180, 100, 250, "#1a1a1a", 2)
    b += line(75, 120, 125, 120, "#1a1a1a", 3) + line(87, 135, 113, 135, "#1a1a1a", 3)
    b += line(75, 150, 125, 150, "#1a1a1a", 3) + line(87, 165, 113, 165, "#1a1a1a", 3)
    b += line(100, 165, 100, 180, "#1a1a1a", 2)
    # Symbols with their subscripts set smaller and lower, as printed.
    b += text(48, 152, "V", 24, "end", BLUE, "bold") + text(49, 159, "s", 16, "start", BLUE, "bold")
    b += text(132, 116, "+", 20, "start")
    b += line(100, 60, 230, 60, "#1a1a1a", 2)
    # Resistor: the rectangle of IEC 60617, the symbol used in Spain (the
    # zigzag is the American one).
    b += line(230, 60, 245, 60, "#1a1a1a", 2) + line(335, 60, 350, 60, "#1a1a1a", 2)
    b += '<rect x="245" y="48" width="90" height="24" fill="#ffffff" stroke="#1a1a1a" stroke-width="2"/>\n'
    b += text(290, 30, "R", 24, colour=BLUE, weight="bold")
    b += line(350, 60, 480, 60, "#1a1a1a", 2) + line(480, 60, 480, 115, "#1a1a1a", 2)
    # LED pointing down.
    b += '<polygon points="455,115 505,115 480,155" fill="#ffffff" stroke="#1a1a1a" stroke-width="2"/>\n'
    b += line(455, 155, 505, 155, "#1a1a1a", 2.5) + line(480, 155, 480, 250, "#1a1a1a", 2)
    for dy in (0, 18):
        b += line(512, 122 + dy, 540, 104 + dy, "#c0392b", 2) + arrow_head(540, 104 + dy, -33, "#c0392b", 9)
    b += text(548, 98, "LED", 24, "start", BLUE, "bold")
    b += text(446, 104, "ánodo", 16, "end", GREY) + text(446, 172, "cátodo", 16, "end", GREY)
    b += line(100, 250, 480, 250, "#1a1a1a", 2)
    b += dimension(580, 115, 580, 155, "", colour="#c0392b")
    b += text(592, 135, "V", 20, "start", "#c0392b", "bold") + text(606, 141, "f", 14, "start", "#c0392b", "bold")
    b += text(592, 156, "caída directa", 16, "start", "#c0392b")
    b += text(290, 100, "I →", 20, colour="#c0392b")
    return svg(w, h, b)


def lamp_shapes():
    """Outlines of common E27 lamps, to scale, with their main size."""
    s = 1.25       # drawing units per millimetre
    gap = 45
    shapes = [("A60", "estándar", 60, 106, "bulb"), ("G95", "globo", 95, 135, "bulb"),
              ("ST64", "filamento", 64, 140, "bulb"), ("R63", "reflectora", 63, 103, "reflector"),
              ("PAR38", "reflectora de vidrio", 121, 136, "reflector")]
    w = int(2 * 40 + sum(d * s for _, _, d, _, _ in shapes) + gap * (len(shapes) - 1))
    h = 300
    base_y = h - 80
    b = ""
    x = 40
    for name, desc, dia, length, kind in shapes:
        cx = x + dia * s / 2
        rad = dia * s / 2
        top = base_y - length * s
        cap_top = base_y - 31 * s          # the E27 cap: 26 mm of thread and the contact
        half_neck = 13.5 * s
        if kind == "bulb":
            cy = top + rad
            angle = math.radians(50)
            sx, sy = rad * math.cos(angle), cy + rad * math.sin(angle)
            b += ('<path d="M %.1f %.1f L %.1f %.1f A %.1f %.1f 0 1 1 %.1f %.1f L %.1f %.1f Z" '
                  'fill="#fffbe6" stroke="%s" stroke-width="1.5"/>\n'
                  % (cx - half_neck, cap_top, cx - sx, sy, rad, rad, cx + sx, sy, cx + half_neck, cap_top, GREY))
            if name == "ST64":
                for dx in (-0.5, -0.17, 0.17, 0.5):
                    b += line(cx + dx * rad * 0.5, cap_top - 8 * s, cx + dx * rad, cy, "#e08e0b", 1.6)
        else:
            front = top + 6 * s
            b += ('<path d="M %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f L %.1f %.1f C %.1f %.1f %.1f %.1f %.1f %.1f Z" '
                  'fill="#fffbe6" stroke="%s" stroke-width="1.5"/>\n'
                  % (cx - half_neck, cap_top, cx - half_neck, cap_top - 25 * s, cx - rad, front + 20 * s, cx - rad, front,
                     cx + rad, front, cx + rad, front + 20 * s, cx + half_neck, cap_top - 25 * s, cx + half_neck, cap_top, GREY))
            b += ('<path d="M %.1f %.1f Q %.1f %.1f %.1f %.1f Z" fill="#fff2b3" stroke="%s" stroke-width="1.5"/>\n'
                  % (cx - rad, front, cx, top - 6 * s, cx + rad, front, GREY))
        b += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#c8ccd0" stroke="%s"/>\n' % (
            cx - half_neck, cap_top, 2 * half_neck, 26 * s, GREY)
        for i in range(1, 5):
            y = cap_top + i * 5 * s
            b += line(cx - half_neck, y, cx + half_neck, y - 2.5 * s, "#8a9199", 1.2)
        b += '<path d="M %.1f %.1f L %.1f %.1f L %.1f %.1f Z" fill="%s"/>\n' % (
            cx - 6 * s, cap_top + 26 * s, cx + 6 * s, cap_top + 26 * s, cx, base_y, GREY)
        b += text(cx, base_y + 24, name, 19, colour=BLUE, weight="bold")
        b += text(cx, base_y + 43, desc, 15, colour=GREY)
        b += text(cx, base_y + 61, "Ø %d mm" % dia, 15, colour=GREY)
        x += dia * s + gap
    b += text(10, 18, "A escala; la rosca E27 mide 27 mm de diámetro.", 14, "start",
              GREY, extra=' font-style="italic"')
    return svg(w, h, b)


def room_section():
    """Side view of a room for the lumen method: the heights that count."""
    w, h = 990, 340
    fl, ce = 290, 40            # floor and ceiling lines
    wp = fl - 80                # work plane 0.8 m on a 2.8 m room (100 units per metre)
    lum = ce + 4
    b = '<rect x="60" y="%d" width="520" height="%d" fill="#f6f8fa" stroke="%s" stroke-width="2"/>\n' % (
        ce, fl - ce, GREY)
    for x in (150, 320, 490):
        b += '<rect x="%d" y="%d" width="60" height="8" fill="%s"/>\n' % (x - 30, lum, GREY)
        b += ('<polygon points="%d,%d %d,%d %d,%d" fill="#fff2b3" opacity="0.8"/>\n'
              % (x - 28, lum + 8, x + 28, lum + 8, x, wp))
        b += '<polygon points="%d,%d %d,%d %d,%d %d,%d" fill="#ffe680" opacity="0.55"/>\n' % (
            x - 28, lum + 8, x + 28, lum + 8, x + 95, wp, x - 95, wp)
    b += line(60, wp, 580, wp, "#c0392b", 1.5, ' stroke-dasharray="8,5"')
    b += '<rect x="250" y="%d" width="140" height="8" fill="#a67c52"/>\n' % wp
    b += line(262, wp + 8, 262, fl, "#a67c52", 4) + line(378, wp + 8, 378, fl, "#a67c52", 4)
    b += dimension(610, ce, 610, fl, "", colour=GREY)
    b += text(620, (ce + fl) / 2 + 40, "H = 2,8 m", 21, "start", GREY, "bold")
    b += text(620, (ce + fl) / 2 + 62, "altura del local", 18, "start", GREY)
    b += dimension(775, lum + 8, 775, wp, "", colour=BLUE)
    b += text(785, (lum + wp) / 2 - 12, "h = 2,0 m", 21, "start", BLUE, "bold")
    b += text(785, (lum + wp) / 2 + 10, "de la luminaria", 18, "start", BLUE)
    b += text(785, (lum + wp) / 2 + 29, "al plano de trabajo", 18, "start", BLUE)
    b += dimension(555, wp, 555, fl, "", colour="#c0392b") + text(547, (wp + fl) / 2 + 5, "0,8 m", 18, "end", "#c0392b")
    b += text(540, wp - 8, "plano de trabajo", 18, "end", "#c0392b")
    b += text(320, fl + 32, "Ancho o largo del local", 19, colour=GREY)
    return svg(w, h, b)


def centre_and_edge():
    """Illuminance across the lit circle of a uniform cone (50 lm, 38°, 4 m)."""
    w, h = 800, 470
    phi, alpha, d = 50.0, 38.0, 4.0
    half = math.radians(alpha / 2)
    intensity = phi / (2 * math.pi * (1 - math.cos(half)))
    radius = d * math.tan(half)
    left, right, top, bottom = 90, 760, 40, 400
    # From zero, so that the drop from centre to edge looks as large as it is.
    emax, emin = 10.0, 0.0
    def pos(x, e):
        return (left + (right - left) * (x + radius) / (2 * radius),
                bottom - (bottom - top) * (e - emin) / (emax - emin))
    b = ""
    for e in (0, 2, 4, 6, 8, 10):
        _, y = pos(0, e)
        b += line(left, y, right, y, "#d0d7de", 1) + text(left - 8, y + 5, "%d" % e, 16, "end")
    pts = []
    for i in range(201):
        x = -radius + 2 * radius * i / 200
        e = intensity * math.cos(math.atan(x / d)) ** 3 / d ** 2
        pts.append(pos(x, e))
    b += '<polyline points="%s" fill="none" stroke="#c0392b" stroke-width="2.5"/>\n' % " ".join(
        "%.1f,%.1f" % p for p in pts)
    mean = phi / (math.pi * radius ** 2)
    _, ym = pos(0, mean)
    b += line(left, ym, right, ym, BLUE, 2, ' stroke-dasharray="8,5"')
    b += text((left + right) / 2, ym + 24, "media = Φ / A = %s lx" % ("%.2f" % mean).replace(".", ","), 17,
              colour=BLUE, weight="bold")
    xc, yc = pos(0, intensity / d ** 2)
    b += '<circle cx="%.1f" cy="%.1f" r="5" fill="#c0392b"/>\n' % (xc, yc)
    b += text(xc, yc - 12, "centro = I / d² = %s lx" % ("%.2f" % (intensity / d ** 2)).replace(".", ","), 17,
              colour="#c0392b", weight="bold")
    edge = intensity * math.cos(half) ** 3 / d ** 2
    xe, ye = pos(radius, edge)
    b += '<circle cx="%.1f" cy="%.1f" r="5" fill="#c0392b"/>\n' % (xe, ye)
    b += text(xe - 8, ye + 24, "borde = %s lx" % ("%.2f" % edge).replace(".", ","), 17, "end", "#c0392b")
    for x in (-1.0, -0.5, 0.0, 0.5, 1.0):
        px, _ = pos(x * radius, emin)
        b += line(px, bottom, px, bottom + 6) + text(px, bottom + 24, ("%.2f" % (x * radius)).replace(".", ",").replace("-", "−"), 16)
    b += text((left + right) / 2, bottom + 52, "Distancia al centro del círculo (m)", 17, colour=GREY)
    b += text(24, (top + bottom) / 2, "Iluminancia (lx)", 17, colour=GREY,
              extra=' transform="rotate(-90 24 %d)"' % ((top + bottom) / 2))
    return svg(w, h, b)


FIGURES = {"espectro": spectrum, "sensibilidad": sensitivity, "cono": cone,
           "kelvin": kelvin_scale, "circuito": led_circuit, "formas": lamp_shapes,
           "local": room_section, "centro": centre_and_edge}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, draw in FIGURES.items():
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(draw())


if __name__ == "__main__":
    main()
