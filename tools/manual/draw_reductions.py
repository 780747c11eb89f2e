#!/usr/bin/env python3
"""Draws the manual's diagram of the chain of reductions, one SVG per language.

Usage: draw_reductions.py FOLDER  (writes FOLDER/fr/reductions.svg and FOLDER/en/reductions.svg)
"""
import os
import sys

TEXTS = {
    'fr': dict(title="La chaîne des réductions d'Orbitane",
               raw=("Brute", "repère de la théorie"), j2000=("Moyenne J2000", "FK5, équinoxe J2000"),
               mean=("Moyenne de la date", "équateur moyen de la date"),
               true=("Vraie", "équateur vrai de la date"), app=("Apparente", "ce qu'on voit au ciel"),
               astro=("Astrométrique J2000", "à comparer à un catalogue"),
               a1="biais du repère", a2="précession", a3="nutation", a4="temps de lumière",
               a4b="+ aberration", a5="temps de lumière (sans aberration)",
               note="Les quatre premières positions sont géométriques (à l'instant même) ; "
                    "les deux dernières tiennent compte du trajet de la lumière."),
    'en': dict(title="Orbitane's chain of reductions",
               raw=("Raw", "the theory's frame"), j2000=("Mean J2000", "FK5, J2000 equinox"),
               mean=("Mean of date", "mean equator of date"),
               true=("True", "true equator of date"), app=("Apparent", "what is seen in the sky"),
               astro=("Astrometric J2000", "compare with a catalogue"),
               a1="frame bias", a2="precession", a3="nutation", a4="light time",
               a4b="+ aberration", a5="light time (no aberration)",
               note="The first four places are geometric (at the instant itself); "
                    "the last two allow for the travel of light."),
}


def draw(lang):
    t = TEXTS[lang]
    width, height = 880, 250
    bw, bh = 145, 46
    xs = [10, 190, 370, 550, 725]
    y = 60
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="DejaVu Sans, Liberation Sans, Arial, sans-serif">',
           f'<title>{t["title"]}</title>',
           '<defs><marker id="fleche" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="7" markerHeight="7" '
           'orient="auto"><path d="M0,0 L10,5 L0,10 z" fill="#18365e"/></marker></defs>',
           f'<rect x="0" y="0" width="{width}" height="{height}" fill="#ffffff"/>',
           f'<text x="{width / 2}" y="22" text-anchor="middle" font-size="14" font-weight="bold" '
           f'fill="#18365e">{t["title"]}</text>']

    def box(x, top, name, sub, fill):
        out.append(f'<rect x="{x}" y="{top}" width="{bw}" height="{bh}" rx="5" fill="{fill}" '
                   'stroke="#18365e" stroke-width="1.5"/>')
        out.append(f'<text x="{x + bw / 2}" y="{top + 19}" text-anchor="middle" font-size="12" '
                   f'font-weight="bold" fill="#18365e">{name}</text>')
        out.append(f'<text x="{x + bw / 2}" y="{top + 36}" text-anchor="middle" font-size="9.5" '
                   f'fill="#3b3b3b">{sub}</text>')

    for x, key in zip(xs, ['raw', 'j2000', 'mean', 'true', 'app']):
        box(x, y, *t[key], fill="#f6e7a6" if key == 'app' else "#f1f4f8")
    for i, (above, below) in enumerate([(t['a1'], None), (t['a2'], None), (t['a3'], None), (t['a4'], t['a4b'])]):
        x1, x2 = xs[i] + bw, xs[i + 1]
        out.append(f'<line x1="{x1 + 2}" y1="{y + bh / 2}" x2="{x2 - 2}" y2="{y + bh / 2}" stroke="#18365e" '
                   'stroke-width="1.5" marker-end="url(#fleche)"/>')
        out.append(f'<text x="{(x1 + x2) / 2}" y="{y - 8}" text-anchor="middle" font-size="9.5" '
                   f'fill="#1d1d1f">{above}</text>')
        if below:
            out.append(f'<text x="{(x1 + x2) / 2}" y="{y + bh + 14}" text-anchor="middle" font-size="9.5" '
                       f'fill="#1d1d1f">{below}</text>')
    # The astrometric place branches off the mean J2000 axes.
    top = 165
    ax = xs[3]
    box(ax, top, *t['astro'], fill="#f6e7a6")
    stem = xs[1] + bw / 2
    out.append(f'<path d="M{stem},{y + bh + 2} L{stem},{top + bh / 2} L{ax - 2},{top + bh / 2}" fill="none" '
               'stroke="#18365e" stroke-width="1.5" marker-end="url(#fleche)"/>')
    out.append(f'<text x="{stem + 10}" y="{top + bh / 2 - 6}" font-size="9.5" fill="#1d1d1f">{t["a5"]}</text>')
    out.append(f'<text x="{width / 2}" y="{height - 8}" text-anchor="middle" font-size="9.5" '
               f'fill="#5b6470">{t["note"]}</text>')
    out.append('</svg>')
    return '\n'.join(out) + '\n'


def main():
    folder = sys.argv[1]
    for lang in TEXTS:
        path = os.path.join(folder, lang, 'reductions.svg')
        with open(path + '.tmp', 'w', encoding='utf-8') as f:
            f.write(draw(lang))
        os.replace(path + '.tmp', path)


if __name__ == '__main__':
    main()
