#!/usr/bin/env python3
"""Writes the sample D-channel traces of this folder, each call flow in the three trace formats.

    python3 examples/make-examples.py [folder]

Every flow is a list of frames (direction, time, octets) built from the LAPD and Q.931 rules; the
same frames go into a Tevitel (.trc), a Capidog (-capidog.log) and a W@tchUSB (-watchusb.log)
file. Each file ends with an empty line, so that converting it appends nothing to it.
"""
import os
import sys

from frame_octets import element as ie, element as tlv, ia5

USER, NET = 'user', 'network'


def octets(text):
    return [int(x, 16) for x in text.split()]


def q931(cref, flag, msg, *ies):
    body = [0x08, 0x01, (0x80 if flag else 0) | cref, msg]
    for e in ies:
        body += e
    return body


class Link:
    """One data link (SAPI 0, one TEI) with its send and receive state variables."""

    def __init__(self, flow, tei):
        self.flow, self.tei = flow, tei
        self.vs = {USER: 0, NET: 0}

    def address(self, side, command):
        # C/R: commands from the network and responses from the user carry 1.
        cr = 1 if (side == NET) == command else 0
        return [0x00 | (cr << 1), (self.tei << 1) | 1]

    def nr(self, side):
        return self.vs[NET if side == USER else USER]

    def i(self, side, l3, dt=0.02):
        ns = self.vs[side]
        self.vs[side] = (ns + 1) % 128
        self.flow.add(side, self.address(side, True) + [ns << 1, self.nr(side) << 1] + l3, dt)

    def rr(self, side, command=False, pf=0, dt=0.01):
        self.flow.add(side, self.address(side, command) + [0x01, (self.nr(side) << 1) | pf], dt)

    def sabme(self, side, dt=0.05):
        self.vs = {USER: 0, NET: 0}
        self.flow.add(side, self.address(side, True) + [0x7f], dt)

    def ua(self, side, dt=0.01):
        self.flow.add(side, self.address(side, False) + [0x73], dt)

    def disc(self, side, dt=0.05):
        self.flow.add(side, self.address(side, True) + [0x53], dt)

    def dm(self, side, dt=0.01):
        self.flow.add(side, self.address(side, False) + [0x1f], dt)


class Flow:
    def __init__(self, name, start):
        self.name, self.t, self.frames = name, start, []

    def add(self, side, data, dt):
        self.t += dt
        self.frames.append((side, self.t, data))

    def tei_request(self, ri, tei, dt=0.5):
        self.add(USER, [0xfc, 0xff, 0x03, 0x0f, ri >> 8, ri & 0xff, 0x01, 0xff], dt)
        self.add(NET, [0xfe, 0xff, 0x03, 0x0f, ri >> 8, ri & 0xff, 0x02, (tei << 1) | 1], 0.03)

    def tei_check(self, teis, ri=0x7a31):
        self.add(NET, [0xfe, 0xff, 0x03, 0x0f, 0x00, 0x00, 0x04, 0xff], 1.0)
        ai = []
        for k, t in enumerate(teis):
            ai.append((t << 1) | (1 if k == len(teis) - 1 else 0))
        self.add(USER, [0xfc, 0xff, 0x03, 0x0f, ri >> 8, ri & 0xff, 0x05] + ai, 0.05)

    def broadcast(self, l3, dt=0.5):
        self.add(NET, [0x02, 0xff, 0x03] + l3, dt)


# ---------------------------------------------------------------- information elements
BC_SPEECH = ie(0x04, octets('80 90 a3'))
BC_DATA = ie(0x04, octets('88 90'))
BC_AUDIO = ie(0x04, octets('90 90 a3'))
HLC_TELEPHONY = ie(0x7d, octets('91 81'))
SENDING_COMPLETE = [0xa1]


def chan_bri(b, exclusive):
    return ie(0x18, 0x80 | (0x08 if exclusive else 0) | b)


def calling(number, ton_npi=0x41, pres=0x80):
    return ie(0x6c, ton_npi & 0x7f, pres, ia5(number))


def called(number, ton_npi=0x81):
    return ie(0x70, ton_npi, ia5(number))


def cause(value, location=0x02, diag=()):
    return ie(0x08, 0x80 | location, 0x80 | value, list(diag))


def progress(desc, location=0x02):
    return ie(0x1e, 0x80 | location, 0x80 | desc)


def date_time(y, mo, d, h, mi, s=None):
    return ie(0x29, [y, mo, d, h, mi] + ([] if s is None else [s]))


def display(text):
    return ie(0x28, ia5(text))


def call_state(state):
    return ie(0x14, state)


def aoc_d_units(invoke_id, units):
    arg = tlv(0x30, tlv(0xa1, tlv(0x30, tlv(0x02, units))), tlv(0x82, 0x01))
    comp = tlv(0xa1, tlv(0x02, invoke_id), tlv(0x02, 0x22), arg)
    return ie(0x1c, 0x91, comp)


def aoc_e_units(invoke_id, units):
    # AOCEChargingUnitInfo: specificChargingUnits, then the recorded units list (EN 300 182-1)
    arg = tlv(0x30, tlv(0x30, tlv(0xa1, tlv(0x30, tlv(0x02, units)))))
    comp = tlv(0xa1, tlv(0x02, invoke_id), tlv(0x02, 0x24), arg)
    return ie(0x1c, 0x91, comp)


def notification(desc):
    return ie(0x27, 0x80 | desc)


# ---------------------------------------------------------------- call flows
def outgoing_call():
    """TEI assignment, link set-up, an outgoing speech call with advice of charge, keep-alives."""
    f = Flow('outgoing-call', 9 * 3600 + 14 * 60 + 3.0)
    f.tei_request(0x3a5c, 64)
    link = Link(f, 64)
    link.sabme(USER)
    link.ua(NET)
    link.i(USER, q931(1, 0, 0x05, BC_SPEECH, chan_bri(3, False), calling('4711', 0x41, 0x80),
                      called('0301234567', 0x80), SENDING_COMPLETE, HLC_TELEPHONY))
    link.rr(NET)
    link.i(NET, q931(1, 1, 0x02, chan_bri(1, True)))
    link.rr(USER)
    link.i(NET, q931(1, 1, 0x01, progress(8)), 1.2)
    link.rr(USER)
    link.i(NET, q931(1, 1, 0x07, date_time(26, 12, 22, 9, 14, 11)), 4.1)
    link.i(USER, q931(1, 0, 0x0f))
    link.rr(NET)
    link.i(NET, q931(1, 1, 0x62, aoc_d_units(1, 1)), 2.0)
    link.rr(USER)
    for _ in range(2):
        link.rr(USER, command=True, pf=1, dt=10.0)
        link.rr(NET, command=False, pf=1)
    link.i(NET, q931(1, 1, 0x62, aoc_d_units(2, 3)), 9.0)
    link.rr(USER)
    link.i(USER, q931(1, 0, 0x45, cause(16, 0x00)), 12.0)
    link.rr(NET)
    link.i(NET, q931(1, 1, 0x4d, aoc_e_units(3, 4)))
    link.rr(USER)
    link.i(USER, q931(1, 0, 0x5a))
    link.rr(NET)
    link.rr(USER, command=True, pf=1, dt=10.0)
    link.rr(NET, command=False, pf=1)
    link.disc(USER, 9.0)
    link.ua(NET)
    return f


def incoming_call():
    """A call offered on the group TEI to two terminals: one answers, the other is cleared."""
    f = Flow('incoming-call', 14 * 3600 + 2 * 60 + 41.0)
    f.tei_request(0x1234, 65)
    f.tei_request(0x7a31, 66, 0.2)
    f.broadcast(q931(5, 0, 0x05, SENDING_COMPLETE, BC_AUDIO, chan_bri(2, True), progress(3, 0x02),
                     calling('301234567', 0x21, 0x83), called('567', 0xc1), display('Hans Meyer'),
                     HLC_TELEPHONY), 1.0)
    a = Link(f, 65)
    b = Link(f, 66)
    a.sabme(USER)
    a.ua(NET)
    b.sabme(USER, 0.01)
    b.ua(NET)
    a.i(USER, q931(5, 1, 0x01))
    a.rr(NET)
    b.i(USER, q931(5, 1, 0x01), 0.01)
    b.rr(NET)
    a.i(USER, q931(5, 1, 0x07, chan_bri(2, True)), 3.2)
    a.rr(NET)
    a.i(NET, q931(5, 0, 0x0f, chan_bri(2, True), date_time(26, 12, 22, 14, 2, 46)))
    a.rr(USER)
    b.i(NET, q931(5, 0, 0x4d, cause(26, 0x02)))
    b.rr(USER)
    b.i(USER, q931(5, 1, 0x5a))
    b.rr(NET)
    a.i(NET, q931(5, 0, 0x6e, notification(0x79)), 20.0)
    a.rr(USER)
    a.i(NET, q931(5, 0, 0x6e, notification(0x7a)), 15.0)
    a.rr(USER)
    a.i(NET, q931(5, 0, 0x45, cause(16, 0x04), progress(8, 0x02)), 30.0)
    a.rr(USER)
    a.i(USER, q931(5, 1, 0x4d))
    a.rr(NET)
    a.i(NET, q931(5, 0, 0x5a))
    a.rr(USER)
    f.tei_check([65, 66])
    return f


def rejected_call():
    """Calls that fail: busy with an announcement, an unallocated number, a wrong bearer, then STATUS."""
    f = Flow('rejected-call', 17 * 3600 + 30 * 60 + 0.0)
    f.tei_request(0x5e01, 70)
    link = Link(f, 70)
    link.sabme(USER)
    link.ua(NET)
    # Busy: DISCONNECT with in-band information, the user clears.
    link.i(USER, q931(2, 0, 0x05, BC_SPEECH, chan_bri(3, False), called('0891234567', 0x80)))
    link.rr(NET)
    link.i(NET, q931(2, 1, 0x02, chan_bri(1, True)))
    link.rr(USER)
    link.i(NET, q931(2, 1, 0x45, cause(17, 0x04), progress(8, 0x02)), 0.8)
    link.rr(USER)
    link.i(USER, q931(2, 0, 0x4d), 3.0)
    link.rr(NET)
    link.i(NET, q931(2, 1, 0x5a))
    link.rr(USER)
    # Overlap sending, then an unallocated number.
    link.i(USER, q931(3, 0, 0x05, BC_SPEECH, chan_bri(3, False)), 5.0)
    link.rr(NET)
    link.i(NET, q931(3, 1, 0x0d, chan_bri(2, True)))
    link.rr(USER)
    link.i(USER, q931(3, 0, 0x7b, called('0', 0x80)), 0.6)
    link.rr(NET)
    link.i(USER, q931(3, 0, 0x7b, called('99', 0x80)), 0.4)
    link.rr(NET)
    link.i(NET, q931(3, 1, 0x45, cause(1, 0x02), progress(8, 0x02)), 1.0)
    link.rr(USER)
    link.i(USER, q931(3, 0, 0x4d, cause(16, 0x00)), 2.0)
    link.rr(NET)
    link.i(NET, q931(3, 1, 0x5a))
    link.rr(USER)
    # A data call that the network refuses at once.
    link.i(USER, q931(4, 0, 0x05, BC_DATA, chan_bri(3, False), called('0691234567', 0x80)), 5.0)
    link.rr(NET)
    link.i(NET, q931(4, 1, 0x5a, cause(57, 0x02, [0x88])))
    link.rr(USER)
    # A STATUS ENQUIRY for a call reference that the user does not know.
    link.i(NET, q931(9, 0, 0x75), 3.0)
    link.rr(USER)
    link.i(USER, q931(9, 1, 0x7d, cause(81, 0x00), call_state(0)))
    link.rr(NET)
    return f


# ---------------------------------------------------------------- trace formats
def clock(t, frac):
    ms = int(round(t * 1000))
    s, ms = divmod(ms, 1000)
    m, s = divmod(s, 60)
    h, m = divmod(m, 60)
    return '%02d:%02d:%02d.%s' % (h, m, s, ('%03d' % ms)[:frac])


def hexes(data):
    return ['%02x' % b for b in data]


def tevitel(flow, card=1, port=1):
    # Body columns: "l2 #", card in column 7, port in 10, R/X in 14, ":  " in 17-19, octets from 20,
    # groups of four divided by one more blank; continuation lines have blanks in 13-18.
    lines = []
    for side, t, data in flow.frames:
        stamp = '22.12 ' + clock(t, 0)[:8]
        h = hexes(data)
        chunks = [h[i:i + 16] for i in range(0, len(h), 16)] or [[]]
        for k, chunk in enumerate(chunks):
            groups = '  '.join(' '.join(chunk[g:g + 4]) for g in range(0, len(chunk), 4))
            if k == 0:
                body = 'l2 #c0%dp0%d   %s  :  %s' % (card, port, 'R' if side == NET else 'X', groups)
            else:
                body = 'l2 #c0%dp0%d         %s' % (card, port, groups)
            lines.append(stamp + ' ' + body)
    return lines


def capidog(flow):
    # Time text in columns 10-20, '>' received / '<' sent in column 23, octets from column 30;
    # continuation lines start with 29 blanks and always carry at least two octets.
    lines = []
    for side, t, data in flow.frames:
        h = hexes(data)
        first, rest = h[:24], h[24:]
        if len(rest) % 24 == 1:
            first, rest = h[:23], h[23:]
        lines.append('22.12.26 %s  %s      %s' % (clock(t, 2), '>' if side == NET else '<', ' '.join(first)))
        while rest:
            take = 24 if len(rest) != 25 else 23
            lines.append(' ' * 29 + ' '.join(rest[:take]))
            rest = rest[take:]
    return lines


def watchusb(flow):
    # Column 9 of the first line is '-'; time text in columns 10-21, 'N' received / 'T' sent in
    # column 23, all octets of a frame on one line from column 30.
    lines = ['W@tchUSB-D-channel trace, TE side, S0 port 1']
    for side, t, data in flow.frames:
        lines.append('22.12.26-%s %s      %s' % (clock(t, 3), 'N' if side == NET else 'T', ' '.join(hexes(data))))
    return lines


def write(path, lines):
    with open(path, 'wb') as out:
        out.write(''.join(l + '\r\n' for l in lines + ['']).encode('ascii'))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for flow in (outgoing_call(), incoming_call(), rejected_call()):
        write(os.path.join(folder, flow.name + '.trc'), tevitel(flow))
        write(os.path.join(folder, flow.name + '-capidog.log'), capidog(flow))
        write(os.path.join(folder, flow.name + '-watchusb.log'), watchusb(flow))
        print('%s: %d frames' % (flow.name, len(flow.frames)))


if __name__ == '__main__':
    main()
