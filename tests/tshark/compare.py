#!/usr/bin/env python3
"""Compares the shipped scripts' decode of corpus.txt with tshark's decode of the same frames.

    python3 tests/tshark/compare.py [--convert build/cli/linkscribe-convert] [--install] [-v]

Our side: the corpus is written as a W@tchUSB trace (one frame per line, octets as they stand),
converted with linkscribe-convert --keep-rr and the shipped ScriptFiles, and split into frames.
Every decoded line is tied to the frame octet it decodes: a line with a hex column starts the
next octet, a line without one belongs to the same octet, and a "list ascii" text line covers
the octets its length line counted.

tshark's side: text2pcap -l 203 (LINKTYPE_LAPD) and tshark -T pdml, with Q.932 facilities
dissected as ETSI. Every LAPD, TEI management, Q.931, Q.932 and ETSI supplementary-service
(isdn-sup) field that has a value is compared at the octets tshark gives for it (pdml pos and
size); a line that shows a value over several octets ("34..38  number digits: 4711") covers
them:
  - a bit field agrees when one of our lines at that octet shows the same bits and names the
    same value: the number, or the meaning (most of tshark's words, or the value's own number);
  - a number agrees when a line at those octets holds it (a 16-bit number may be split over
    the high and the low octet's line);
  - digits agree when our digit lines at those octets spell them, or one line holds them;
  - octet strings agree when our lines show those octets;
  - a text agrees when a line (or "list ascii" text) at those octets holds most of its words.
Summary fields (lapd.address, lapd.control) whose parts are fields of their own are skipped.

The frame list (linkscribe-convert --summary) is checked against tshark's Info column: the
summary of every frame names the LAPD function (I, RR, SABME, UI, ...) and the Q.931 message or
TEI management message that tshark names.
Exit status 0 when every compared field agrees and every summary names them, 1 otherwise.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SCOPE = ('lapd', 'tei', 'q931', 'q932', 'isdn-sup', 'isdn_sup', 'x25')
SUMMARY = {'lapd.address', 'lapd.control'}
# tshark's remarks about its own decoding, no values of the frame
NOTES = {'q932.ros.undecoded'}
BOOLEAN = {'true', 'false', 'set', 'not', 'accepted', 'required', 'present', 'absent'}
STOP = {'the', 'and', 'for', 'with', 'from', 'are', 'not', 'this', 'that', 'used', 'use', 'all', 'any', 'bit',
        'bits', 'frame', 'octet', 'value', 'indicator', 'information', 'element'}


def read_corpus():
    frames = []
    with open(os.path.join(HERE, 'corpus.txt')) as f:
        for raw in f:
            data, _, note = raw.partition('#')
            if data.strip():
                frames.append((data.split(), note.strip()))
    return frames


# ---------------------------------------------------------------- our decode
LINE_HEX = re.compile(r'^([0-9a-f]{2})  ([01x\- ]{8})  (.*)$')
LINE_SAME = re.compile(r'^    ([01x\- ]{8})  (.*)$')
LINE_TEXT = re.compile(r'^([01]{8})(?:\.\.[01]{8})?  (.*)$')
LINE_RANGE = re.compile(r'^([0-9a-f]{2})\.\.([0-9a-f]{2}) {8}(.*)$')
HEADER = re.compile(r'^_____\[ (\d+) \]')


class Line:
    def __init__(self, first, last, bits, text, hexes):
        self.first, self.last, self.bits, self.text, self.hexes = first, last, bits, text, hexes


def run_ours(frames, convert, work):
    trace = os.path.join(work, 'corpus.log')
    with open(trace, 'wb') as out:
        out.write(b'W@tchUSB-corpus for the tshark comparison\r\n')
        for k, (octets, _) in enumerate(frames):
            stamp = '00:00:%02d.%03d' % (k // 1000 % 60, k % 1000)
            out.write(('01.01.00-%s N      %s\r\n' % (stamp, ' '.join(octets))).encode('ascii'))
        out.write(b'\r\n')
    output = os.path.join(work, 'corpus.out')
    subprocess.run([convert, '--program-folder', os.environ.get('LS_ROOT', ROOT), '--keep-rr', '-o', output, trace], check=True)
    summary = os.path.join(work, 'corpus.summary')
    subprocess.run([convert, '--program-folder', os.environ.get('LS_ROOT', ROOT), '--keep-rr', '--summary', '-o',
                    summary, trace], check=True)
    run_ours.summaries = open(summary, 'rb').read().decode('latin-1').replace('\r\n', '\n').split('\n')[:-1]
    text = open(output, 'rb').read().decode('latin-1')
    blocks = {}
    current = None
    for line in text.split('\r\n'):
        m = HEADER.match(line)
        if m:
            current = int(m.group(1)) - 1
            blocks[current] = []
        elif current is not None:
            blocks[current].append(line)
    return [parse_block(blocks.get(k, []), [o.lower() for o in frames[k][0]]) for k in range(len(frames))]


def range_end(lines, i, octets, first, last_hex):
    """The last octet of a value line that shows its first and last octet ("34..30"): the first
    octet with that value behind which the next line with a hexadecimal column fits, or, when
    no such line follows, the last octet with that value."""
    following = None
    for line in lines[i + 1:]:
        m = LINE_HEX.match(line) or LINE_RANGE.match(line)
        if m:
            following = m.group(1)
            break
    candidates = [e for e in range(first + 1, len(octets)) if octets[e] == last_hex]
    if following is None:  # the last decoded octets: they run to the last such octet
        return candidates[-1] if candidates else first
    for e in candidates:
        if e + 1 < len(octets) and octets[e + 1] == following:
            return e
    return candidates[0] if candidates else first


def parse_block(lines, octets):
    out = []
    octet = -1
    pending_list = None
    for i, line in enumerate(lines):
        m = LINE_RANGE.match(line)
        if m:
            # A value of several octets: a line without hexadecimal column right after it means
            # it was shown first, inside a choice, and the octets are decoded one by one after it.
            first = octet + 1
            last = range_end(lines, i, octets, first, m.group(2))
            out.append(Line(first, last, None, m.group(3), octets[first:last + 1]))
            j = i + 1
            while j < len(lines) and LINE_SAME.match(lines[j]) and not LINE_SAME.match(lines[j]).group(1).strip():
                j += 1  # note lines tie no octet
            same = LINE_SAME.match(lines[j]) if j < len(lines) else None
            octet = first if same else last
            pending_list = None
            continue
        m = LINE_HEX.match(line)
        if m:
            octet += 1
            out.append(Line(octet, octet, m.group(2), m.group(3), [m.group(1)]))
            lm = re.match(r'^length=(\d+)$', m.group(3))
            pending_list = int(lm.group(1)) if lm else None
            continue
        m = LINE_SAME.match(line)
        if m:
            out.append(Line(octet, octet, m.group(1), m.group(2), []))
            pending_list = None
            continue
        m = LINE_TEXT.match(line)
        if m and pending_list:
            chars = m.group(2)
            out.append(Line(octet + 1, octet + pending_list, None, chars, [c.encode('latin-1').hex() for c in chars]))
            octet += pending_list
            pending_list = None
            continue
        pending_list = None
    return out


# ---------------------------------------------------------------- tshark
def run_tshark(frames, work):
    hexdump = os.path.join(work, 'corpus.hex')
    with open(hexdump, 'w') as out:
        for octets, _ in frames:
            out.write('0000  ' + ' '.join(octets) + '\n')
    pcap = os.path.join(work, 'corpus.pcap')
    made = subprocess.run(['text2pcap', '-q', '-l', '203', hexdump, pcap], capture_output=True, text=True)
    if made.returncode:
        sys.exit('compare.py: text2pcap failed: ' + made.stderr)
    pdml = subprocess.run(['tshark', '-o', 'q932.facility_encoding:Dissect facility as ETSI', '-r', pcap,
                           '-T', 'pdml'], check=True, capture_output=True).stdout
    info = subprocess.run(['tshark', '-r', pcap, '-T', 'fields', '-e', '_ws.col.Info'], check=True,
                          capture_output=True, text=True).stdout
    run_tshark.info = info.split('\n')[:-1]
    packets = []
    for pkt in ET.fromstring(pdml):
        fields = []
        for f in pkt.iter('field'):
            name = f.get('name') or ''
            if (name.split('.')[0] not in SCOPE or name in SUMMARY or name in NOTES or f.get('hide') == 'yes'
                    or name.endswith('invalid_length')):
                continue
            fields.append((name, int(f.get('pos') or 0), int(f.get('size') or 0), f.get('showname') or ''))
        packets.append(fields)
    return packets


# ---------------------------------------------------------------- comparison
def words(text):
    text = re.sub(r'([a-z])([A-Z])', r'\1 \2', text)  # ASN.1 names: discardAnyUnrecognised...
    return [w for w in re.sub(r'[^a-z0-9]+', ' ', text.lower()).split() if len(w) >= 3 or w.isdigit()]


def unknown(value):
    return re.match(r'^unknown\b', value.strip(), flags=re.I) is not None


def ascii_shown(value, lines, pos, size):
    shown = ''.join(h for l in lines_at(lines, pos, pos + max(size, 1) - 1) for h in l.hexes)
    try:
        return value.encode('latin-1').hex() in shown
    except UnicodeEncodeError:
        return False


def numbers(text):
    return set(re.findall(r'\d+', text))


def text_agrees(value, ours):
    value = re.sub(r'\((0x[0-9a-f]+|\d+)\)$', '', value.strip(), flags=re.I).strip()
    want = [w for w in words(value) if w not in STOP and w not in BOOLEAN]
    if not want:
        return True
    have = set(words(ours))
    hit = sum(1 for w in want if w in have)
    return hit * 2 >= len(want) + (1 if len(want) > 2 else 0)


def our_bytes(text):
    """Our escaped IA5 text as the bytes it stands for (\\\\, \\r, \\n, \\t, \\xhh), without the note."""
    text = re.sub(r' \(not IA5:[^)]*\)$', '', text)

    def byte(m):
        code = m.group(1)
        return {'\\': '\\', 'r': '\r', 'n': '\n', 't': '\t'}.get(code) or chr(int(code[1:], 16))
    return re.sub(r'\\(\\|r|n|t|x[0-9a-f]{2})', byte, text)


def their_bytes(text):
    """tshark's escaped text (C escapes, octal ones too) as the bytes it stands for; an octet beyond
    IA5 stays U+FFFD."""
    def byte(m):
        code = m.group(1)
        simple = {'a': '\a', 'b': '\b', 'f': '\f', 'n': '\n', 'r': '\r', 't': '\t', 'v': '\v', '\\': '\\'}
        if code in simple:
            return simple[code]
        return chr(int(code[1:], 16)) if code.startswith('x') else chr(int(code, 8))
    return re.sub(r'\\([abfnrtv\\]|[0-7]{1,3}|x[0-9a-fA-F]{2})', byte, text)


def split_showname(showname):
    bits = None
    m = re.match(r'^([01.]{4}(?: [01.]{4})*) = (.*)$', showname)
    if m:
        bits, showname = m.group(1).replace(' ', ''), m.group(2)
    label, sep, value = showname.partition(': ')
    if not sep:
        return bits, showname, None
    return bits, label, value


def lines_at(lines, first, last):
    return [l for l in lines if l.first <= last and l.last >= first]


def bits_agree(tbits, obits):
    return obits is not None and all(t == '.' or t == o for t, o in zip(tbits, obits.replace('x', '?')))


def compare_field(name, pos, size, showname, lines):
    """Returns (agrees, reason)."""
    bits, label, value = split_showname(showname)
    if value is None:
        return None, 'no value'
    code = re.search(r'\((0x[0-9a-f]+|\d+)\)$', value, flags=re.I)
    decimal = code.group(1) if code and not code.group(1).lower().startswith('0x') else None
    if bits:
        nbytes = len(bits) // 8
        used = [i for i in range(nbytes) if set(bits[8 * i:8 * i + 8]) != {'.'}]
        # A number over several octets that one of our lines shows as one value ("10..01  logical
        # channel: 1 (0x001)") covers them all.
        number = value.strip() if value.strip().isdigit() else decimal
        if len(used) > 1 and number and not name.startswith('lapd.control'):
            first_used = pos + used[0] - (used[0] if nbytes > size else 0)
            span = lines_at(lines, first_used, first_used + len(used) - 1)
            if any(l.bits is None and l.first <= first_used and l.last >= first_used + len(used) - 1
                   and number in numbers(l.text) for l in span):
                return True, 'one value over several octets'
        for i in used:
            tb = bits[8 * i:8 * i + 8]
            if name.startswith('lapd.control') and nbytes == 2 and size == 2:
                at = pos + 1 - i  # LAPD shows the two control octets as one little-endian word
            else:
                at = pos + i - (used[0] if nbytes > size else 0)
            for l in lines_at(lines, at, at):
                if l.bits is None or not bits_agree(tb, l.bits):
                    continue
                if unknown(value):
                    return True, 'tshark names no meaning'
                if value.strip().isdigit():
                    if value.strip() in numbers(l.text):
                        return True, ''
                elif text_agrees(value, l.text) or (decimal and decimal in numbers(l.text)):
                    return True, ''
            return False, 'no line with these bits and this value'
        return None, 'no bits'
    # ASN.1 fields point at an element's contents; its tag and length stand in front of them.
    # (tshark places the ETSI operation of an argument at the argument, behind the operation value)
    near = lines_at(lines, pos - (2 if name.startswith(('q932.', 'isdn')) else 0), pos + max(size, 1) - 1)
    v = value.strip()
    if unknown(v) or re.fullmatch(r'\d+ (octets?|items?)', v):
        return (True, 'tshark names no meaning' if unknown(v) else '') if near else (False, 'octets not shown')
    if name.endswith('.digits') or name in ('q931.keypad_facility', 'q931.display_information', 'q931.netid',
                                            'q931.cug_index_code'):
        spelled = ''.join(re.sub(r'^digit: ', '', l.text) for l in near if l.text.startswith('digit: '))
        if v in spelled or any(v in l.text for l in near):
            return True, ''
        # Control characters and octets beyond IA5, escaped by both in their own ways.
        if '\\' in v or '\ufffd' in v:
            want = ''.join('[\x80-\xff]' if c == '\ufffd' else re.escape(c) for c in their_bytes(v))
            if any(re.search(want, our_bytes(l.text)) for l in near):
                return True, 'escaped alike'
        return False, 'digits differ'
    if name == 'q931.call_ref':
        want = int(v, 16) & ~(0x80 << 8 * (len(v) // 2 - 1))
        if any(int(n) == want for l in near for n in re.findall(r'call reference value: (\d+)', l.text)):
            return True, ''
        vals = [int(n) for l in near for n in re.findall(r'call reference value[^:]*: (\d+)', l.text)]
        total = 0
        for n in vals:
            total = total * 256 + n
        if vals and total == want:
            return True, ''
        return False, 'call reference value differs'
    if name == 'q932.ros.global':
        # an object identifier: its arcs, one after the other in our lines
        arcs = v.split(' ')[0].split('.')
        shown = [n for l in near for n in re.findall(r'\d+', l.text)]
        k = 0
        for n in shown:
            if k < len(arcs) and n == arcs[k]:
                k += 1
        if k == len(arcs):
            return True, ''
        return False, 'object identifier differs'
    if v.endswith('\u2026') and re.fullmatch(r'[0-9a-f]+', v[:-1]):
        # octets that tshark shows cut short: the first of them
        shown = ''.join(h for l in lines_at(lines, pos, pos + size - 1) for h in l.hexes)
        if shown.startswith(v[:-1]) or v[:-1] in shown:
            return True, ''
        return False, 'octets not shown'
    if name == 'q931.date_time':
        if set(str(int(x)) for x in re.findall(r'\d+', v)) - {'0'} <= numbers(' '.join(l.text for l in near)) | {'0'}:
            return True, ''
        return False, 'date/time differs'
    hexlike = re.fullmatch(r'(0x)?[0-9a-f]+', v, flags=re.I) and len(v.lower().replace('0x', '')) == 2 * size
    if hexlike and not name.endswith(('.reference', '.present', '.local', 'call_ref_len')):
        hexes = v.lower().replace('0x', '')
        shown = ''.join(h for l in lines_at(lines, pos, pos + size - 1) for h in l.hexes)
        if hexes in shown:
            return True, ''
    if re.fullmatch(r'\d+', v):
        if any(v in numbers(l.text) for l in near):
            return True, ''
        if size == 2:
            hi = [numbers(l.text) for l in lines_at(lines, pos, pos)]
            lo = [numbers(l.text) for l in lines_at(lines, pos + 1, pos + 1)]
            n = int(v)
            if any(str(n >> 8) in h for h in hi) and any(str(n & 0xff) in l for l in lo):
                return True, 'split over two octet lines'
    if ascii_shown(v, lines, pos, size):
        return True, 'shown as octets'
    if hexlike:
        return False, 'octets not shown'
    if re.fullmatch(r'\d+', v):
        return False, 'number not found'
    if any(text_agrees(v, l.text) or (decimal and decimal in numbers(l.text)) for l in near):
        return True, ''
    if any(v.lower() in l.text.lower() for l in lines):
        return True, ''
    return False, 'text differs'


def ensure_tools(install):
    if shutil.which('tshark') and shutil.which('text2pcap'):
        return
    if not install:
        sys.exit('compare.py: tshark and text2pcap are needed (apt-get install tshark, or run with --install)')
    sudo = [] if os.geteuid() == 0 else ['sudo']
    env = dict(os.environ, DEBIAN_FRONTEND='noninteractive')
    subprocess.run(sudo + ['apt-get', 'install', '-y', '-qq', 'tshark'], check=True, env=env)


# tshark's names where ours differ, each with the names we give. 000x1111 and 010x1111 are
# SARM to tshark whenever they are commands; LAPD knows 000x1111 only as the response DM.
FUNCTION_NAMES = {'SARM': ('SARME', 'DM')}
# Messages tshark names from outside Q.931 (other protocols' message types, and its own
# verdicts), and corpus frames whose protocol discriminator is no Q.931 one, which tshark still
# dissects as Q.931.
FOREIGN_MESSAGES = re.compile(r'^(Unknown|Invalid|RESYNC REQ$|DETACH$)')
FOREIGN_FRAMES = {'other protocol discriminator'}


# tshark's names of X.25 packets (the Info column), and ours.
X25_PACKETS = [('Inc. call/Call req.', 'call request'), ('Call conn./Call acc.', 'call accepted'),
               ('Clear ind./Clear req.', 'clear request'), ('Clear Conf.', 'clear confirmation'),
               ('Reset ind./Reset req.', 'reset request'), ('Reset conf.', 'reset confirmation'),
               ('Restart ind./Restart req.', 'restart request'), ('Restart conf.', 'restart confirmation'),
               ('Data', 'data'), ('RR', 'RR'), ('RNR', 'RNR'), ('REJ', 'REJ')]


def names_in_info(info):
    """The LAPD function and the layer 3 message that tshark's Info column names, each as the
    names any of which our summary must hold."""
    layer2, _, layer3 = info.partition('|')
    m = re.search(r'func=([A-Z]+)', layer2)
    function = m.group(1) if m else layer2.split(',')[0].split()[-1] if layer2.strip() else ''
    for theirs, ours in X25_PACKETS:
        if layer3.strip().startswith(theirs + ' '):
            return ([FUNCTION_NAMES.get(function, (function,))] if function else []) + [(ours,)]
    message = re.sub(r'\[.*$| of .*', '', layer3).strip().replace('_', ' ')
    names = [FUNCTION_NAMES.get(function, (function,))] if function else []
    if message and not FOREIGN_MESSAGES.match(message):
        names.append((message,))
    return names


def check_summaries(summaries, infos, frames):
    """Frames whose summary does not name what tshark names."""
    missing = []
    for k, info in enumerate(infos):
        summary = summaries[k] if k < len(summaries) else ''
        if not re.match(r'%d ' % (k + 1), summary):
            missing.append((k + 1, info, summary))
            continue
        said = summary.lower()
        names = names_in_info(info)
        if frames[k][1] in FOREIGN_FRAMES:
            names = names[:1]
        for choices in names:
            if not any(re.search(r'(^|[^a-z])%s([^a-z]|$)' % re.escape(n.lower()), said) for n in choices):
                missing.append((k + 1, info, summary))
                break
    return missing


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--convert', default=os.path.join(ROOT, 'build', 'cli', 'linkscribe-convert'))
    ap.add_argument('--install', action='store_true', help='install tshark with apt-get when it is missing')
    ap.add_argument('-v', '--verbose', action='store_true', help='list every difference')
    args = ap.parse_args()
    ensure_tools(args.install)
    frames = read_corpus()
    with tempfile.TemporaryDirectory() as work:
        ours = run_ours(frames, args.convert, work)
        theirs = run_tshark(frames, work)
    if len(theirs) != len(frames):
        sys.exit('compare.py: tshark read %d frames, the corpus has %d' % (len(theirs), len(frames)))
    per_name = collections.defaultdict(lambda: [0, 0])
    diffs = collections.defaultdict(list)
    compared = agreed = 0
    notes = collections.Counter()
    for k, fields in enumerate(theirs):
        for name, pos, size, showname in fields:
            ok, reason = compare_field(name, pos, size, showname, ours[k])
            if ok is None:
                continue
            compared += 1
            per_name[name][0] += 1
            if ok:
                agreed += 1
                per_name[name][1] += 1
                if reason:
                    notes[reason] += 1
            else:
                diffs[(name, reason)].append((k + 1, showname, frames[k][1]))
    print('frames: %d, fields compared: %d, agree: %d, differ: %d' % (len(frames), compared, agreed,
                                                                     compared - agreed))
    for reason, count in sorted(notes.items()):
        print('  agreeing %s: %d' % (reason, count))
    print('field names compared: %d, all agreeing: %d' % (len(per_name), sum(1 for c, a in per_name.values()
                                                                             if c == a)))
    if args.verbose:
        for name, (count, agree) in sorted(per_name.items()):
            print('  %-55s %5d compared, %5d agree' % (name, count, agree))
    for (name, reason), cases in sorted(diffs.items()):
        print('DIFF %s (%s): %d' % (name, reason, len(cases)))
        for frame, showname, note in cases[:None if args.verbose else 2]:
            print('    frame %d [%s]: %s' % (frame, note, showname))
    missing = check_summaries(run_ours.summaries, run_tshark.info, frames)
    print('summaries: %d lines for %d frames, naming what tshark names: %d' % (
        len(run_ours.summaries), len(frames), len(frames) - len(missing)))
    for frame, info, summary in missing[:None if args.verbose else 5]:
        print('SUMMARY frame %d: tshark "%s", ours "%s"' % (frame, info, summary))
    ok = compared == agreed and not missing and len(run_ours.summaries) == len(frames)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
