#!/usr/bin/env python3
"""Writes corpus.txt: a few hundred varied D-channel frames, one per line as hex octets.

    python3 tests/tshark/make-corpus.py

The frames cover every LAPD frame type, TEI management message, Q.931/Q.932 message type and
the information elements the default scripts decode, in network-side and user-side variants,
plus short, truncated and unknown contents. compare.py decodes them with linkscribe-convert and
with tshark and compares the two.
"""
import os

FRAMES = []


def add(data, note):
    FRAMES.append((list(data), note))


def ia5(text):
    return list(text.encode('ascii'))


def ie(ident, *contents):
    body = []
    for c in contents:
        body += c if isinstance(c, list) else [c]
    return [ident, len(body)] + body


def tlv(tag, *contents):
    body = []
    for c in contents:
        body += c if isinstance(c, list) else [c]
    return [tag, len(body)] + body


NS = [0]


def iframe(l3, network=True, tei=64, nr=None):
    ns = NS[0]
    NS[0] = (NS[0] + 1) % 128
    nr = (ns * 3) % 128 if nr is None else nr
    first = 0x02 if network else 0x00
    return [first, (tei << 1) | 1, ns << 1, nr << 1] + l3


def msg(mt, *ies, cref=1, flag=0, crlen=1):
    if crlen == 0:
        head = [0x08, 0x00, mt]
    elif crlen == 1:
        head = [0x08, 0x01, (0x80 if flag else 0) | cref, mt]
    else:
        head = [0x08, 0x02, (0x80 if flag else 0) | (cref >> 8), cref & 0xff, mt]
    for e in ies:
        head += e
    return head


def both(l3_user, l3_net, note):
    add(iframe(l3_user, network=False), note + ' (user side)')
    add(iframe(l3_net, network=True), note + ' (network side)')


# ---------------------------------------------------------------- Q.921
for sapi in (0, 1, 16, 63, 12, 40):
    for tei in (0, 1, 63, 64, 100, 126, 127):
        for cr in (0, 1):
            add([(sapi << 2) | (cr << 1), (tei << 1) | 1, 0x01, ((tei % 128) << 1) | (tei & 1)],
                'RR on SAPI %d TEI %d C/R %d' % (sapi, tei, cr))
for ctl, name in ((0x01, 'RR'), (0x05, 'RNR'), (0x09, 'REJ'), (0x0d, 'unknown S')):
    for nr, pf in ((0, 0), (5, 1), (127, 0), (64, 1)):
        add([0x00, 0x81, ctl, (nr << 1) | pf], '%s N(R) %d P/F %d' % (name, nr, pf))
for ctl, name in ((0x7f, 'SABME P'), (0x6f, 'SABME'), (0x1f, 'DM F'), (0x0f, 'DM'), (0x53, 'DISC P'),
                  (0x43, 'DISC'), (0x73, 'UA F'), (0x63, 'UA'), (0x03, 'UI'), (0x13, 'UI P'),
                  (0x2f, 'unknown U'), (0xcf, 'unknown U 2')):
    add([0x02, 0x81, ctl], name)
    add([0x00, 0xff, ctl], name + ' on TEI 127')
add([0x02, 0x81, 0x97, 0x00, 0x04, 0x0a, 0x07, 0x01], 'FRMR with information field')
add([0x00, 0x81, 0x87, 0x7f, 0x00, 0x02, 0x05, 0x08], 'FRMR, rejected U frame, Z bit')
add([0x02, 0x81, 0xbf, 0x82, 0x80, 0x00], 'XID command with information')
add([0x00, 0x81, 0xaf], 'XID without information')
for ns, nr, p in ((0, 0, 0), (1, 0, 1), (127, 127, 0), (64, 3, 1)):
    add([0x02, 0x81, ns << 1, (nr << 1) | p] + msg(0x7d, ie(0x08, 0x80, 0x9e), ie(0x14, 0x0a)),
        'I frame N(S) %d N(R) %d P %d' % (ns, nr, p))
add([0x42, 0x81, 0x00, 0x00, 0x01, 0x02, 0x03], 'I frame on SAPI 16 (X.25)')
add([0x06, 0x81, 0x00, 0x00, 0x08, 0x01, 0x01, 0x05, 0x04, 0x02, 0x88, 0x90], 'I frame on SAPI 1')

# ---------------------------------------------------------------- TEI management
for mt in range(1, 8):
    for ai in (0, 64, 100, 127):
        add([0xfc if mt in (1, 5, 7) else 0xfe, 0xff, 0x03, 0x0f, 0x3a, mt * 17, mt, (ai << 1) | 1],
            'TEI management message %d Ai %d' % (mt, ai))
add([0xfc, 0xff, 0x03, 0x0f, 0x12, 0x34, 0x05, 0x80, 0x82, 0x85], 'TEI check response with three Ai')
add([0xfe, 0xff, 0x03, 0x0f, 0x00, 0x00, 0x09, 0xff], 'TEI management, unknown message type')
add([0xfe, 0xff, 0x13, 0x0f, 0xff, 0xff, 0x04, 0xff], 'TEI check request, UI with P bit')

# ---------------------------------------------------------------- messages
BC = ie(0x04, 0x80, 0x90, 0xa3)
CHAN = ie(0x18, 0x89)
CAUSE16 = ie(0x08, 0x80, 0x90)
MSGS = {0x01: [CHAN], 0x02: [CHAN], 0x03: [ie(0x1e, 0x82, 0x88)], 0x05: [BC, CHAN],
        0x07: [], 0x0d: [CHAN], 0x0f: [], 0x20: [ie(0x7e, 0x04, ia5('hello'))],
        0x21: [ie(0x08, 0x82, 0xd1)], 0x22: [ie(0x08, 0x82, 0xd3)], 0x24: [], 0x25: [ie(0x10, 0x31, 0x32)],
        0x26: [ie(0x10, 0x31, 0x32)], 0x28: [], 0x2d: [], 0x2e: [CHAN], 0x30: [ie(0x08, 0x82, 0xc5)],
        0x31: [], 0x33: [CHAN], 0x37: [ie(0x08, 0x82, 0xe5)], 0x45: [CAUSE16], 0x46: [ie(0x79, 0x87)],
        0x4d: [CAUSE16], 0x4e: [ie(0x79, 0x86)], 0x5a: [CAUSE16], 0x60: [ie(0x00, 0x81, 0x05)],
        0x62: [], 0x64: [], 0x6e: [ie(0x27, 0x80)], 0x75: [], 0x79: [[0xb0]], 0x7b: [ie(0x70, 0x80, 0x35)],
        0x7d: [ie(0x08, 0x80, 0x9e), ie(0x14, 0x0a)]}
for mt, ies in MSGS.items():
    both(msg(mt, *ies, cref=5, flag=0), msg(mt, *ies, cref=5, flag=1), 'message type %02x' % mt)
for mt in (0x00, 0x08, 0x40, 0x7e, 0x81):
    add(iframe(msg(mt, CAUSE16)), 'unknown message type %02x' % mt)
add(iframe(msg(0x46, ie(0x79, 0x87), crlen=0)), 'RESTART, dummy call reference')
add(iframe(msg(0x4e, ie(0x79, 0x87), cref=0, crlen=1)), 'RESTART ACKNOWLEDGE, global call reference')
add(iframe(msg(0x05, BC, ie(0x18, 0xa9, 0x83, 0x81), cref=0x1234, crlen=2)), 'SETUP, two-octet call reference')
add(iframe(msg(0x4d, CAUSE16, cref=0x0101, flag=1, crlen=2)), 'RELEASE, two-octet call reference, flag')
add(iframe([0x08, 0x03, 0x01, 0x02, 0x03, 0x05]), 'call reference length 3')
add(iframe([0x41, 0x01, 0x05, 0x05, 0x04, 0x01]), 'other protocol discriminator')
add(iframe([0x08]), 'protocol discriminator only')
add(iframe([0x08, 0x01]), 'call reference cut short')
add([0x02, 0xff, 0x03] + msg(0x05, [0xa1], BC, ie(0x18, 0x8a), ie(0x70, 0xc1, ia5('567'))),
    'SETUP broadcast on TEI 127')

# ---------------------------------------------------------------- cause values and locations
CAUSES = [1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 34, 38,
          39, 40, 41, 42, 43, 44, 46, 47, 49, 50, 53, 55, 57, 58, 62, 63, 65, 66, 69, 70, 79, 81, 82, 83, 84,
          85, 86, 87, 88, 90, 91, 95, 96, 97, 98, 99, 100, 101, 102, 103, 110, 111, 127, 10, 77, 120]
for k, c in enumerate(CAUSES):
    loc = (0, 1, 2, 3, 4, 5, 7, 10)[k % 8]
    add(iframe(msg((0x45, 0x4d, 0x5a)[k % 3], ie(0x08, 0x80 | loc, 0x80 | c), cref=k % 127 + 1, flag=k % 2),
               network=k % 2 == 1), 'cause %d location %d' % (c, loc))
add(iframe(msg(0x5a, ie(0x08, 0x00, 0x80, 0x90))), 'cause with recommendation octet 3a (Q.931)')
add(iframe(msg(0x5a, ie(0x08, 0x02, 0x84, 0xe6, 0x33, 0x30, 0x33))), 'cause with recommendation X.25, diagnostics')
add(iframe(msg(0x5a, ie(0x08, 0x82, 0xe0, 0x70))), 'cause 96 with diagnostic IE identifier')
add(iframe(msg(0x5a, ie(0x08, 0x82, 0xd8, 0x88))), 'cause 88 with diagnostic')
add(iframe(msg(0x5a, ie(0x08, 0xe2, 0x90))), 'cause, coding standard network specific')
add(iframe(msg(0x5a, ie(0x08, 0x82))), 'cause without cause value octet')
add(iframe(msg(0x5a, [0x08, 0x05, 0x82, 0x90])), 'cause truncated by the frame end')

# ---------------------------------------------------------------- bearer capability / LLC / HLC
BCS = [[0x80, 0x90, 0xa3], [0x80, 0x90, 0xa2], [0x90, 0x90, 0xa3], [0x88, 0x90], [0x89, 0x90],
       [0x91, 0x90, 0xa3], [0x98, 0x90, 0xa5], [0x88, 0x91], [0x88, 0x93], [0x88, 0x95], [0x88, 0x97],
       [0x88, 0x18, 0x86], [0x88, 0xa0, 0x62, 0xe6], [0x88, 0x90, 0x21, 0x48, 0xb9], [0x88, 0x90, 0x21, 0x43, 0x3b, 0xd1],
       [0x88, 0x90, 0x21, 0x0f, 0x10, 0x38, 0x81], [0x88, 0x90, 0x28, 0x0b, 0xbe], [0x88, 0x90, 0xa8, 0xc2, 0xe6],
       [0x88, 0x90, 0xa7, 0xcc], [0x88, 0x90, 0xa9], [0x80, 0x90, 0xa4], [0x88, 0x90, 0xa1]]
for k, bc in enumerate(BCS):
    add(iframe(msg(0x05, ie(0x04, bc), CHAN), network=k % 2 == 0), 'bearer capability %d' % k)
LLCS = [[0x88, 0x90, 0x21, 0x8f], [0x08, 0x80, 0x90, 0x21, 0x8f], [0x88, 0x90, 0xa8, 0xcb, 0xe7],
        [0x88, 0x90, 0xa1, 0xc6, 0xe6]]
for k, llc in enumerate(LLCS):
    add(iframe(msg(0x05, BC, ie(0x7c, llc))), 'low layer compatibility %d' % k)
for k, hl in enumerate((0x81, 0x84, 0xa1, 0xa4, 0xa8, 0xb1, 0xb2, 0xb5, 0xb8, 0xc1, 0xc2, 0xe0, 0xe1, 0xe3, 0xf0)):
    add(iframe(msg(0x05, BC, ie(0x7d, 0x91, hl)), network=k % 2 == 0), 'high layer compatibility %02x' % hl)
add(iframe(msg(0x05, BC, ie(0x7d, 0x91, 0x5e, 0x81))), 'high layer compatibility with octet 4a')

# ---------------------------------------------------------------- channel identification
CHANS = [[0x80], [0x81], [0x82], [0x83], [0x89], [0x8a], [0x8c], [0x85], [0xa1, 0x83, 0x81], [0xa9, 0x83, 0x8f],
         [0xa9, 0x83, 0x1e, 0x9f], [0xa1, 0x93, 0x00, 0x00, 0x80], [0xe9, 0x81, 0x83, 0x85], [0xc1, 0x81],
         [0xa3], [0xa9, 0x86, 0x81], [0xa0]]
for k, ch in enumerate(CHANS):
    add(iframe(msg(0x02, ie(0x18, ch)), network=True), 'channel identification %d' % k)

# ---------------------------------------------------------------- numbers and subaddresses
NUMBERS = [(0x80, None, '0891234567'), (0x81, None, '08912345678'), (0x91, None, '4930123456'),
           (0xa1, None, '30123456'), (0xc1, None, '567'), (0xb1, None, '112'), (0xe9, None, '22'),
           (0x89, None, '1234*#'), (0xa8, None, '301234'), (0x83, None, '12345')]
for k, (ton, pres, digits) in enumerate(NUMBERS):
    add(iframe(msg(0x05, BC, ie(0x70, ton, ia5(digits)))), 'called party number %d' % k)
    add(iframe(msg(0x7b, ie(0x70, ton, ia5(digits[:2])))), 'called party number in INFORMATION %d' % k)
for k, (o3, o3a) in enumerate(((0x21, 0x80), (0x21, 0x83), (0x41, 0xa0), (0x11, 0x81), (0x01, 0x82),
                                (0x21, 0xa3), (0x81, None), (0x21, 0xc3))):
    body = [o3] + ([] if o3a is None else [o3a]) + ia5('301234567'[:k + 2])
    add(iframe(msg(0x05, BC, ie(0x6c, body)), network=k % 2 == 0), 'calling party number %d' % k)
    add(iframe(msg(0x07, ie(0x4c, body))), 'connected number %d' % k)
for k, body in enumerate(([0x21, 0x03, 0x81] + ia5('301234'), [0x21, 0x23, 0x8f] + ia5('4711'),
                          [0x01, 0x80, 0x82] + ia5('1'), [0xa1] + ia5('55'))):
    add(iframe(msg(0x05, BC, ie(0x74, body))), 'redirecting number %d' % k)
for k, body in enumerate(([0x21, 0x80] + ia5('301234'), [0xa1] + ia5('89'))):
    add(iframe(msg(0x45, CAUSE16, ie(0x76, body))), 'redirection number %d' % k)
for k, (ident, body) in enumerate(((0x71, [0x80, 0x50] + ia5('123')), (0x6d, [0xa0, 0x12, 0x34]),
                                   (0x4d, [0x88, 0x50] + ia5('7')), (0x71, [0x80]))):
    add(iframe(msg(0x05, BC, ie(ident, body))), 'subaddress %d' % k)
add(iframe(msg(0x05, BC, ie(0x78, 0xa1, ia5('0123')))), 'transit network selection')
add(iframe(msg(0x05, BC, ie(0x70, 0x80))), 'called party number without digits')
add(iframe(msg(0x05, BC, [0x70, 0x09, 0x80, 0x31, 0x32])), 'called party number truncated by the frame end')

# ---------------------------------------------------------------- other IEs
for k, d in enumerate((1, 2, 3, 4, 5, 8, 6, 0x7f)):
    add(iframe(msg(0x03, ie(0x1e, (0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x87, 0x8a)[k], 0x80 | d))),
        'progress indicator %d' % d)
for k, n in enumerate((0, 1, 2, 3, 4, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x60, 0x68,
                       0x69, 0x6a, 0x79, 0x7a, 0x7b, 0x33)):
    add(iframe(msg(0x6e, ie(0x27, 0x80 | n))), 'notification indicator %d' % n)
for k, s in enumerate((0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x3f, 0x40, 0x41, 0x44, 0x47, 0x4f, 0x20)):
    add(iframe(msg(0x01, ie(0x34, s))), 'signal %02x' % s)
for st in (0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 15, 17, 19, 22, 25, 61, 62, 30):
    add(iframe(msg(0x7d, ie(0x08, 0x80, 0x9e), ie(0x14, st))), 'call state %d' % st)
for cls in (0, 6, 7, 3):
    add(iframe(msg(0x46, ie(0x79, 0x80 | cls), cref=0)), 'restart indicator class %d' % cls)
add(iframe(msg(0x07, ie(0x29, 26, 12, 22, 14, 43))), 'date/time without seconds')
add(iframe(msg(0x07, ie(0x29, 99, 1, 31, 23, 59, 58))), 'date/time with seconds')
add(iframe(msg(0x05, BC, ie(0x28, ia5('Hans Meyer')))), 'display')
add(iframe(msg(0x01, ie(0x28, ia5('Anruf')))), 'display in ALERTING')
add(iframe(msg(0x7b, ie(0x2c, ia5('*21#')))), 'keypad facility')
add(iframe(msg(0x05, BC, ie(0x2c, ia5('0')))), 'keypad facility in SETUP')
for pd in (0, 1, 2, 4, 5, 7, 8, 0x40):
    add(iframe(msg(0x20, ie(0x7e, pd, 0x41, 0x42))), 'user-user protocol %d' % pd)
add(iframe(msg(0x25, ie(0x10, ia5('ab')))), 'call identity')
add(iframe(msg(0x60, ie(0x00, 0x02, 0x05), ie(0x04, 0x88, 0x90))), 'segmented message, subsequent segment')
add(iframe(msg(0x05, BC, ie(0x20, 0x00, 0x01, 0x02))), 'network-specific facilities')
add(iframe(msg(0x05, BC, ie(0x20, 0x03, 0xa1, 0x32, 0x33, 0x44))), 'network-specific facilities with network id')
for ident in (0x0d, 0x32, 0x38, 0x39, 0x3b, 0x40, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x4a, 0x7f):
    add(iframe(msg(0x05, BC, ie(ident, 0x81, 0x82))), 'information element %02x' % ident)
add(iframe(msg(0x05, BC, ie(0x3a, ia5('0123456789')))), 'service profile identification')
for ident in (0x01, 0x2a, 0x50, 0x60, 0x7b):
    add(iframe(msg(0x05, BC, ie(ident, 0x01, 0x02, 0x03), CHAN)), 'unknown information element %02x' % ident)

# ---------------------------------------------------------------- single-octet IEs and shifts
add(iframe(msg(0x05, [0xa1], BC)), 'sending complete first')
add(iframe(msg(0x20, ie(0x7e, 0x04, 0x41), [0xa0])), 'more data')
for cl in (0xb0, 0xbf, 0xb5):
    add(iframe(msg(0x79, [cl])), 'congestion level %02x' % cl)
add(iframe(msg(0x05, [0xd2], BC, BC)), 'repeat indicator')
add(iframe(msg(0x05, [0xd5], BC)), 'repeat indicator, reserved')
add(iframe(msg(0x05, BC, [0x85])), 'unknown single-octet element')
add(iframe(msg(0x05, BC, [0xe3, 0xf7])), 'unknown single-octet elements')
for cs in (5, 6, 7):
    add(iframe(msg(0x5a, CAUSE16, [0x90 | cs], ie(0x02, 0x31, 0x32), ie(0x05, 0x01))),
        'locking shift to codeset %d' % cs)
    add(iframe(msg(0x5a, CAUSE16, [0x98 | cs], ie(0x02, 0x31, 0x32), ie(0x34, 0x04))),
        'non-locking shift to codeset %d' % cs)
add(iframe(msg(0x5a, CAUSE16, [0x96], ie(0x01, 0x01), [0x97], ie(0x02, 0x02), [0xa1])), 'two locking shifts')
add(iframe(msg(0x5a, [0x9e], [0xa5], CAUSE16)), 'non-locking shift before a single-octet element')
add(iframe(msg(0x5a, [0x98], CAUSE16)), 'non-locking shift to codeset 0')
add(iframe(msg(0x5a, [0x94], CAUSE16)), 'locking shift to codeset 4')
add(iframe(msg(0x5a, [0x9b], ie(0x01, 0x02), CAUSE16)), 'non-locking shift to codeset 3')
add(iframe(msg(0x05, BC, [0x96], ie(0x7b, 0x10, 0x20, 0x30, 0x40))), 'codeset 6 element after a shift')

# ---------------------------------------------------------------- facility (Q.932, ETSI operations)
def invoke(iid, op, arg=()):
    return tlv(0xa1, tlv(0x02, iid), tlv(0x02, op), list(arg))


def units(n):
    return tlv(0x30, tlv(0xa1, tlv(0x30, tlv(0x02, n))))


FAC = [
    [0x91] + invoke(1, 0x22, units(5)),
    [0x91] + invoke(2, 0x24, units(12)),
    [0x91] + invoke(3, 0x1e, tlv(0x0a, 0x01)),
    [0x91] + invoke(4, 0x21, tlv(0x30, tlv(0x30, tlv(0xa1, tlv(0x02, 0x05)), tlv(0x02, 0x01)))),
    [0x91] + invoke(5, 0x0d, tlv(0x30, tlv(0xa0, tlv(0x80, ia5('0301234567'))), tlv(0x01, 0x00))),
    [0x91] + invoke(6, 0x07, tlv(0x30, tlv(0x0a, 0x00), tlv(0x0a, 0x00))),
    [0x91] + invoke(7, 0x0c),
    [0x91] + invoke(8, 0x03),
    [0x91] + invoke(9, 0x06),
    [0x91] + tlv(0xa1, tlv(0x02, 0x01, 0x10), tlv(0x02, 0x22), units(1)),
    [0x91] + tlv(0xa1, tlv(0x02, 0x0a), tlv(0x80, 0x09), tlv(0x02, 0x0f)),
    [0x91] + tlv(0xa1, tlv(0x02, 0x0b), tlv(0x06, 0x2a, 0x86, 0x48)),
    [0x91] + tlv(0xa2, tlv(0x02, 0x01)),
    [0x91] + tlv(0xa2, tlv(0x02, 0x02), tlv(0x30, tlv(0x02, 0x1e), tlv(0x0a, 0x00))),
    [0x91] + tlv(0xa3, tlv(0x02, 0x03), tlv(0x02, 0x00)),
    [0x91] + tlv(0xa3, tlv(0x02, 0x04), tlv(0x02, 0x03)),
    [0x91] + tlv(0xa4, tlv(0x02, 0x05), tlv(0x81, 0x01)),
    [0x91] + tlv(0xa4, tlv(0x05), tlv(0x80, 0x00)),
    [0x91] + tlv(0xa4, tlv(0x02, 0x06), tlv(0x82, 0x02)),
    [0x91] + tlv(0xa4, tlv(0x02, 0x07), tlv(0x83, 0x04)),
    [0x91] + tlv(0xaa, tlv(0x80, 0x00), tlv(0x82, 0x00)) + tlv(0x8b, 0x00) + invoke(12, 0x22, units(2)),
    [0x91] + tlv(0x8b, 0x02) + invoke(13, 0x1f),
    [0x9f] + tlv(0xaa, tlv(0x80, 0x00), tlv(0x82, 0x00)) + tlv(0x8b, 0x00) + invoke(14, 0x13),
    [0x91] + invoke(15, 0x22, units(6)) + invoke(16, 0x24, units(7)),
    [0x92, 0x01, 0x02],
    [0x91, 0xa1, 0x03, 0x02, 0x01],
]
for k, f in enumerate(FAC):
    add(iframe(msg((0x62, 0x45, 0x4d, 0x05)[k % 4], ie(0x1c, f)), network=k % 3 != 0), 'facility %d' % k)


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus.txt')
    with open(path, 'w') as out:
        out.write('# One D-channel frame per line: hex octets, then "#" and what the frame shows.\n')
        for data, note in FRAMES:
            out.write(' '.join('%02x' % b for b in data) + '  # ' + note + '\n')
    print('%d frames' % len(FRAMES))


if __name__ == '__main__':
    main()
