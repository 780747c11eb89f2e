#!/usr/bin/env python3
"""The manual's example generator against the real orbitane-cli: it fills HTML and Markdown
blocks with the program's output, its check fails on a page that disagrees with the program
(and tolerates only the last digits of full-precision numbers), and a command that fails stops
it. Usage: fill_examples_test.py PATH/TO/orbitane-cli"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, '..', '..', 'tools', 'manual', 'fill_examples.py')
CLI = None


def generator(*args):
    return subprocess.run([sys.executable, GENERATOR, '--cli', CLI, *args], capture_output=True, text=True,
                          timeout=300)


class FillExamples(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def page(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        return path

    def read(self, path):
        with open(path, encoding='utf-8') as f:
            return f.read()

    def test_html_block_is_the_program_output_escaped_and_checked(self):
        path = self.page('p.html', '<p>avant</p>\n<!-- exemple: --list centres -->\n<pre>vieux</pre>\n'
                                   '<!-- /exemple -->\n<p>après</p>\n')
        self.assertEqual(generator('--check', path).returncode, 1)
        self.assertEqual(generator(path).returncode, 0)
        text = self.read(path)
        expected = subprocess.run([CLI, '--list', 'centres', '-q'], capture_output=True, text=True).stdout
        self.assertIn('<pre class="sortie"><kbd>$ orbitane-cli --list centres</kbd>\n' + expected + '</pre>', text)
        self.assertTrue(text.startswith('<p>avant</p>') and text.endswith('<p>après</p>\n'))
        self.assertEqual(generator('--check', path).returncode, 0)
        # A shown value changed by hand (one digit of a date) is a drift.
        text = self.read(path).replace('heliocentric\t1', 'heliocentric\t7')
        self.page('p.html', text)
        check = generator('--check', path)
        self.assertEqual(check.returncode, 1)
        self.assertIn('heliocentric\t7', check.stdout)

    def test_markdown_block_is_fenced(self):
        path = self.page('r.md', '# t\n<!-- exemple: --body mars --at 2026-12-15T20:00:00Z --coords spherical -->\n'
                                 '<!-- /exemple -->\n')
        self.assertEqual(generator(path).returncode, 0)
        text = self.read(path)
        self.assertIn('```text\n$ orbitane-cli --body mars --at 2026-12-15T20:00:00Z --coords spherical\nDate', text)
        direct = subprocess.run([CLI, '--body', 'mars', '--at', '2026-12-15T20:00:00Z', '--coords', 'spherical', '-q'],
                                capture_output=True, text=True).stdout
        self.assertIn(direct + '```\n<!-- /exemple -->', text)
        self.assertEqual(generator('--check', path).returncode, 0)

    def test_full_precision_numbers_compared_to_ten_digits(self):
        args = '--body jupiter --at 2027-01-01T00:00Z --format json'
        path = self.page('j.html', f'<!-- exemple: {args} -->\n<!-- /exemple -->\n')
        self.assertEqual(generator(path).returncode, 0)
        text = self.read(path)
        self.assertIn('"jd":2461406.5', text)
        x = text.split('"x":')[1].split(',')[0]
        digits = x.replace('-', '').replace('.', '')
        self.assertGreater(len(digits), 12, x)
        last = x[:-1] + ('1' if x[-1] != '1' else '2')        # the last bit of a double
        self.page('j.html', text.replace(x, last, 1))
        self.assertEqual(generator('--check', path).returncode, 0)
        sixth = x[:7] + ('1' if x[7] != '1' else '2') + x[8:]  # a digit that shows
        self.page('j.html', text.replace(x, sixth, 1))
        self.assertEqual(generator('--check', path).returncode, 1)

    def test_failing_command_stops_the_generator(self):
        path = self.page('f.html', '<!-- exemple: --body nowhere -->\n<pre>x</pre>\n<!-- /exemple -->\n')
        done = generator(path)
        self.assertEqual(done.returncode, 2)
        self.assertIn('--body nowhere', done.stderr)
        self.assertEqual(self.read(path), '<!-- exemple: --body nowhere -->\n<pre>x</pre>\n<!-- /exemple -->\n')

    def test_out_mode_writes_beside_and_leaves_the_source(self):
        source = self.page('s.html', '<!-- exemple: --list scales -->\n<!-- /exemple -->\n')
        out = os.path.join(self.folder.name, 'out')
        self.assertEqual(generator('--out', out, '--root', self.folder.name, source).returncode, 0)
        self.assertIn('utc\t', self.read(os.path.join(out, 's.html')))
        self.assertEqual(self.read(source), '<!-- exemple: --list scales -->\n<!-- /exemple -->\n')


if __name__ == '__main__':
    CLI = os.path.abspath(sys.argv.pop(1))
    unittest.main()
