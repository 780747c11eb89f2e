#!/usr/bin/env python3
"""Fills the examples of the manual pages and of the README with the program's own output.

An example is marked in a page by two comments; everything between them is replaced by the
command and what orbitane-cli prints for it:

    <!-- exemple: --body mars --at 2026-12-15T20:00:00Z -->
    ...
    <!-- /exemple -->

In an HTML page the output goes into <pre class="sortie">, escaped; in a Markdown file into a
fenced text block. The arguments are split as a POSIX shell would (quotes kept together).

Modes:
  fill_examples.py --cli PATH FILE...                 rewrites the files in place
  fill_examples.py --cli PATH --check FILE...         exit 1 and a diff when a file differs
  fill_examples.py --cli PATH --out DIR --root SRC FILE...
                                                      writes the filled files under DIR,
                                                      at their paths relative to SRC, with
                                                      their style sheet written into them
Exit codes: 0 done (or no difference), 1 differences found, 2 a command failed or bad use.
"""
import argparse
import difflib
import html
import os
import re
import shlex
import subprocess
import sys
import tempfile

# Numbers at full precision (JSON, --plain) are compared to 10 significant digits: their last
# bits may differ between processors (vector code paths), far below any shown digit.
FULL_PRECISION = re.compile(r'-?[0-9]+\.[0-9]{6,}(?:[eE][-+]?[0-9]+)?')
MARK = re.compile(r'<!-- exemple: ([^\n]*?) -->\n(.*?)<!-- /exemple -->', re.S)
TIMEOUT_S = 120
MAX_OUTPUT = 1 << 20


class CommandFailed(Exception):
    pass


def run_cli(cli, args, cache):
    if args in cache:
        return cache[args]
    env = dict(os.environ)
    env['LC_ALL'] = 'C.UTF-8'
    env.pop('TZ', None)
    argv = [os.path.abspath(cli)] + shlex.split(args)
    # The timing line on standard error is left out; everything else must succeed.
    if argv[1:2] != ['phenomena']:
        argv.append('--quiet')
    with tempfile.TemporaryDirectory(prefix='orbitane-manual-') as scratch:
        done = subprocess.run(argv, cwd=scratch, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=TIMEOUT_S)
    if done.returncode != 0:
        raise CommandFailed(f'orbitane-cli {args}: exit code {done.returncode}\n'
                            + done.stderr.decode('utf-8', 'replace'))
    if len(done.stdout) > MAX_OUTPUT:
        raise CommandFailed(f'orbitane-cli {args}: more than {MAX_OUTPUT} bytes of output')
    text = done.stdout.decode('utf-8').replace('\r\n', '\n')
    if not text.endswith('\n'):
        text += '\n'
    cache[args] = text
    return text


def block(path, args, output):
    shown = f'$ orbitane-cli {args}'
    if path.endswith('.md'):
        return f'```text\n{shown}\n{output}```\n'
    return (f'<pre class="sortie"><kbd>{html.escape(shown, quote=False)}</kbd>\n'
            f'{html.escape(output, quote=False)}</pre>\n')


def filled(path, text, cli, cache):
    def replace(match):
        args = match.group(1).strip()
        return f'<!-- exemple: {args} -->\n{block(path, args, run_cli(cli, args, cache))}<!-- /exemple -->'
    return MARK.sub(replace, text)


def comparable(text):
    return FULL_PRECISION.sub(lambda m: f'{float(m.group(0)):.10g}', text)


STYLESHEET = re.compile(r'<link rel="stylesheet" href="([^"<>]+)">')


def with_inline_style(path, text):
    """The page's style sheet written into it: the desktop program's web view draws nothing of
    a page whose style sheet it has not loaded, and it does not always load one from a file."""
    def replace(match):
        sheet = os.path.normpath(os.path.join(os.path.dirname(path), match.group(1)))
        return '<style>\n' + read(sheet).rstrip('\n') + '\n</style>'
    return STYLESHEET.sub(replace, text)


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def write(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    fd, temporary = tempfile.mkstemp(prefix='.fill-', dir=folder)
    try:
        with os.fdopen(fd, 'w', encoding='utf-8') as f:
            f.write(text)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise
    directory = os.open(folder, os.O_RDONLY)
    try:
        os.fsync(directory)
    finally:
        os.close(directory)


def main():
    parser = argparse.ArgumentParser(description='Fills the examples of the manual with orbitane-cli output.')
    parser.add_argument('--cli', required=True)
    parser.add_argument('--check', action='store_true')
    parser.add_argument('--out')
    parser.add_argument('--root')
    parser.add_argument('files', nargs='+')
    options = parser.parse_args()
    if options.out and not options.root:
        parser.error('--out needs --root')
    cache = {}
    differing = []
    try:
        for path in options.files:
            text = read(path)
            result = filled(path, text, options.cli, cache)
            if options.check:
                if comparable(result) != comparable(text):
                    differing.append(path)
                    sys.stdout.writelines(difflib.unified_diff(
                        text.splitlines(True), result.splitlines(True), path, path + ' (programme)'))
            elif options.out:
                write(os.path.join(options.out, os.path.relpath(path, options.root)), with_inline_style(path, result))
            elif result != text:
                write(path, result)
    except (CommandFailed, subprocess.TimeoutExpired, OSError) as error:
        print(error, file=sys.stderr)
        return 2
    if differing:
        print('Exemples différents de la sortie du programme : ' + ', '.join(differing)
              + '\nMettez-les à jour avec : python3 tools/manual/fill_examples.py --cli <build>/bin/orbitane-cli '
              + ' '.join(differing), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
