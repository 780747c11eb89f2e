#!/usr/bin/env python3
"""Checks of the user's manual as it is installed (the data folder's manual/) and of the
Markdown documents' pictures.

  check_pages.py links MANUAL_DIR          every link and picture of every page resolves: the
                                           file exists inside the manual, the #anchor exists in
                                           it, nothing points to the network, what a page
                                           loads (style sheet, pictures) is in its folder or
                                           below (the desktop program's web view loads nothing
                                           from a page's parent folder); the French and English
                                           pages are the same set
  check_pages.py tidy MANUAL_DIR           every page passes `tidy -e` without errors
  check_pages.py markdown FILE...          every local picture and link of these Markdown files
                                           exists
  check_pages.py guide CLI GUIDE.md        the command line's guide names every option of
                                           `CLI --help`
  check_pages.py help CLI MANUAL_DIR       the last line of `CLI --help` names the French and
                                           English first pages of MANUAL_DIR, which exist
Exit code 0 when all is well, 1 with the list of faults otherwise.
"""
import html.parser
import os
import re
import shutil
import subprocess
import sys
import urllib.parse


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = set()
        self.references = []  # (tag, attribute, value)

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ('id', 'name') and value:
                self.ids.add(value)
            if (tag, name) in (('a', 'href'), ('link', 'href'), ('img', 'src'), ('script', 'src'),
                               ('source', 'src'), ('iframe', 'src')):
                self.references.append((tag, name, value or ''))


def parse(path):
    page = Page()
    with open(path, encoding='utf-8') as f:
        page.feed(f.read())
    return page


def pages_of(root):
    found = []
    for folder, _, files in os.walk(root):
        found += [os.path.join(folder, f) for f in files if f.endswith('.html')]
    return sorted(found)


def check_links(root):
    root = os.path.realpath(root)
    faults = []
    pages = pages_of(root)
    if not pages:
        return [f'{root}: aucune page']
    parsed = {p: parse(p) for p in pages}
    checked = 0
    for path, page in parsed.items():
        for tag, attribute, value in page.references:
            checked += 1
            where = f'{os.path.relpath(path, root)}: <{tag} {attribute}="{value}">'
            target = urllib.parse.urlsplit(value)
            if target.scheme or target.netloc:
                faults.append(f'{where}: adresse hors du manuel')
                continue
            file = path if not target.path else os.path.realpath(
                os.path.join(os.path.dirname(path), urllib.parse.unquote(target.path)))
            if not file.startswith(root + os.sep):
                faults.append(f'{where}: hors du dossier du manuel')
            elif tag != 'a' and not file.startswith(os.path.dirname(path) + os.sep):
                faults.append(f'{where}: chargé hors du dossier de la page (la vue web ne le charge pas)')
            elif not os.path.isfile(file):
                faults.append(f'{where}: fichier absent')
            elif target.fragment:
                if file not in parsed:
                    faults.append(f'{where}: ancre vers un fichier qui n\'est pas une page')
                elif target.fragment not in parsed[file].ids:
                    faults.append(f'{where}: ancre absente')
    french = {os.path.relpath(p, os.path.join(root, 'fr')) for p in pages if p.startswith(os.path.join(root, 'fr') + os.sep)}
    english = {os.path.relpath(p, os.path.join(root, 'en')) for p in pages if p.startswith(os.path.join(root, 'en') + os.sep)}
    if not french or french != english:
        faults.append(f'pages françaises et anglaises différentes : {sorted(french ^ english)}')
    print(f'{len(pages)} pages, {checked} liens et images vérifiés')
    return faults


def check_tidy(root):
    tidy = shutil.which('tidy')
    if not tidy:
        return ['tidy est introuvable (paquet Debian tidy, scripts/packages.txt)']
    faults = []
    for path in pages_of(root):
        done = subprocess.run([tidy, '-e', '-q', path], capture_output=True, text=True, timeout=60)
        if done.returncode >= 2:
            faults.append(f'{path}:\n{done.stderr}')
    return faults


MARKDOWN_LINK = re.compile(r'!?\[[^\]\n]*\]\(([^)\s]+)\)')


def check_markdown(files):
    faults = []
    for path in files:
        with open(path, encoding='utf-8') as f:
            text = f.read()
        for match in MARKDOWN_LINK.finditer(text):
            target = urllib.parse.urlsplit(match.group(1))
            if target.scheme or target.netloc or not target.path:
                continue
            file = os.path.join(os.path.dirname(path), urllib.parse.unquote(target.path))
            if not os.path.exists(file):
                faults.append(f'{path}: {match.group(0)}: fichier absent')
    return faults


HELP_LINE = re.compile(r"^Manuel d'utilisation \(pages HTML\) : (.+) \(en anglais : (.+)\)$")


def check_help(cli, root):
    done = subprocess.run([cli, '--help'], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        return [f'{cli} --help : code {done.returncode}']
    match = HELP_LINE.match(done.stdout.rstrip('\n').splitlines()[-1])
    if not match:
        return [f'{cli} --help ne finit pas par la ligne du manuel : {done.stdout.splitlines()[-1]!r}']
    faults = []
    for lang, path in zip(('fr', 'en'), match.groups()):
        expected = os.path.realpath(os.path.join(root, lang, 'index.html'))
        if os.path.realpath(path) != expected:
            faults.append(f'--help nomme {path} au lieu de {expected}')
        elif not os.path.isfile(path):
            faults.append(f'--help nomme {path}, qui n\'existe pas')
    return faults


OPTION = re.compile(r'--[a-z][a-z-]*[a-z]')


def check_guide(cli, guide):
    done = subprocess.run([cli, '--help'], capture_output=True, text=True, timeout=60)
    options = set(OPTION.findall(done.stdout))
    with open(guide, encoding='utf-8') as f:
        named = set(OPTION.findall(f.read()))
    if len(options) < 20:
        return [f'{cli} --help nomme trop peu d\'options : {sorted(options)}']
    return [f'{guide} ne nomme pas {option}' for option in sorted(options - named)]


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ('links', 'tidy', 'markdown', 'help', 'guide'):
        print(__doc__, file=sys.stderr)
        return 2
    what = sys.argv[1]
    faults = (check_links(sys.argv[2]) if what == 'links' else
              check_tidy(sys.argv[2]) if what == 'tidy' else
              check_help(sys.argv[2], sys.argv[3]) if what == 'help' else
              check_guide(sys.argv[2], sys.argv[3]) if what == 'guide' else check_markdown(sys.argv[2:]))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
