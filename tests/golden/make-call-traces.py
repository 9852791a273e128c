#!/usr/bin/env python3
"""Writes the traces of the golden cases shipped-calls-two-ports and shipped-calls-link-problems.

    python3 tests/golden/make-call-traces.py

Tevitel traces built from the Q.921 and Q.931 rules with the helpers of examples/make-examples.py:
two ports of one card that each carry calls with TEI 0 and call reference 0x41, and a link with
the layer-2 and TEI management faults the call overview reports.
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, '..', '..', 'examples')
spec = importlib.util.spec_from_file_location('examples', os.path.join(EXAMPLES, 'make-examples.py'))
ex = importlib.util.module_from_spec(spec)
import sys
sys.path.insert(0, EXAMPLES)
spec.loader.exec_module(ex)

USER, NET = ex.USER, ex.NET


class Port(ex.Flow):
    """A flow whose frames remember the card and port they were seen on."""

    def __init__(self, name, start):
        super().__init__(name, start)
        self.where = (1, 1)

    def add(self, side, data, dt):
        self.t += dt
        self.frames.append((side, self.t, data, self.where))


def tevitel(flow):
    lines = []
    for side, t, data, (card, port) in flow.frames:
        stamp = '22.12 ' + ex.clock(t % 86400, 0)[:8]
        h = ex.hexes(data)
        chunks = [h[i:i + 16] for i in range(0, len(h), 16)] or [[]]
        for k, chunk in enumerate(chunks):
            groups = '  '.join(' '.join(chunk[g:g + 4]) for g in range(0, len(chunk), 4))
            if k == 0:
                body = 'l2 #c0%dp0%d   %s  :  %s' % (card, port, 'R' if side == NET else 'X', groups)
            else:
                body = 'l2 #c0%dp0%d         %s' % (card, port, groups)
            lines.append(stamp + ' ' + body)
    return lines


def on(flow, port, link):
    flow.where = (1, port)
    return link


def two_ports():
    """Calls on two ports, each with TEI 0 and call reference 0x41; restart of one port; over midnight."""
    f = Port('two-ports', 23 * 3600 + 59 * 60 + 50.0)
    p1, p2 = ex.Link(f, 0), ex.Link(f, 0)
    on(f, 1, p1).sabme(USER)
    on(f, 1, p1).ua(NET)
    on(f, 2, p2).sabme(USER)
    on(f, 2, p2).ua(NET)
    # The global call reference: a port restarted, no call (Q.931 5.5).
    on(f, 1, p1).i(NET, [0x08, 0x01, 0x00, 0x46, 0x79, 0x01, 0x87])
    on(f, 1, p1).i(USER, [0x08, 0x01, 0x80, 0x4e, 0x79, 0x01, 0x87])
    # Two incoming calls, each on CR 0x41 of its port.
    on(f, 1, p1).i(NET, ex.q931(0x41, 0, 0x05, ex.BC_SPEECH, ex.chan_bri(1, True),
                                ex.calling('301234567', 0x21, 0x83), ex.called('567', 0xc1)), 1.0)
    on(f, 2, p2).i(NET, ex.q931(0x41, 0, 0x05, ex.BC_SPEECH, ex.chan_bri(2, True),
                                ex.calling('309876543', 0x21, 0x83), ex.called('568', 0xc1)), 0.2)
    on(f, 1, p1).i(USER, ex.q931(0x41, 1, 0x01), 0.1)
    on(f, 2, p2).i(USER, ex.q931(0x41, 1, 0x02), 0.1)
    on(f, 2, p2).i(USER, ex.q931(0x41, 1, 0x45, ex.cause(17, 0x00)), 1.0)
    on(f, 2, p2).i(NET, ex.q931(0x41, 0, 0x4d))
    on(f, 2, p2).i(USER, ex.q931(0x41, 1, 0x5a))
    on(f, 1, p1).i(USER, ex.q931(0x41, 1, 0x07), 4.0)
    on(f, 1, p1).i(NET, ex.q931(0x41, 0, 0x0f))
    # Port 2: the user chooses 0x41 for a call of its own, while port 1's call goes on past midnight.
    on(f, 2, p2).i(USER, ex.q931(0x41, 0, 0x05, ex.BC_SPEECH, ex.chan_bri(1, False),
                                 ex.called('0301234', 0x80)), 2.0)
    on(f, 2, p2).i(NET, ex.q931(0x41, 1, 0x02, ex.chan_bri(1, True)))
    on(f, 2, p2).i(NET, ex.q931(0x41, 1, 0x45, ex.cause(1, 0x02)), 1.0)
    on(f, 2, p2).i(USER, ex.q931(0x41, 0, 0x4d, ex.cause(16, 0x00)))
    on(f, 2, p2).i(NET, ex.q931(0x41, 1, 0x5a))
    on(f, 1, p1).i(NET, ex.q931(0x41, 0, 0x45, ex.cause(16, 0x02)), 30.0)
    on(f, 1, p1).i(USER, ex.q931(0x41, 1, 0x4d))
    on(f, 1, p1).i(NET, ex.q931(0x41, 0, 0x5a))
    return f


def link_problems():
    """One terminal's link with the faults an expert view reports, and a call through them."""
    f = Port('link-problems', 8 * 3600.0)
    f.tei_request(0x1111, 64)
    f.tei_request(0x2222, 64)  # the same TEI to another terminal
    link = ex.Link(f, 64)
    link.sabme(USER)
    link.sabme(USER, 1.0)  # no UA within T200
    link.ua(NET)
    setup = ex.q931(1, 0, 0x05, ex.BC_SPEECH, ex.chan_bri(1, False), ex.called('0301234', 0x80))
    link.i(USER, setup)
    link.vs[USER] = 0
    link.i(USER, setup, 1.0)  # T200 expired: the I frame again
    link.i(NET, ex.q931(1, 1, 0x02, ex.chan_bri(1, True)))
    f.add(USER, link.address(USER, False) + [0x05, link.nr(USER) << 1], 0.01)  # RNR
    f.add(USER, link.address(USER, False) + [0x01, link.nr(USER) << 1], 0.5)   # RR
    link.i(NET, ex.q931(1, 1, 0x07))
    f.add(NET, link.address(NET, False) + [0x09, link.nr(NET) << 1], 0.01)    # REJ
    f.add(NET, link.address(NET, False) + [0x87, 0x00, 0x00, 0x02, 0x02, 0x08], 0.01)  # FRMR
    link.sabme(NET, 0.1)  # the network resets the link under the call
    link.ua(USER)
    link.i(NET, ex.q931(1, 1, 0x45, ex.cause(102, 0x02, [0x33, 0x30, 0x39])), 2.0)
    link.i(USER, ex.q931(1, 0, 0x4d))
    link.i(NET, ex.q931(1, 1, 0x5a))
    link.i(USER, ex.q931(1, 0, 0x7d, ex.cause(81, 0x00), ex.call_state(0)), 0.1)
    link.dm(NET, 1.0)  # without a SABME or DISC before it
    f.add(NET, [0xfe, 0xff, 0x03, 0x0f, 0x33, 0x33, 0x03, 0xff], 1.0)  # identity denied
    f.add(NET, [0xfe, 0xff, 0x03, 0x0f, 0x00, 0x00, 0x06, (64 << 1) | 1], 1.0)  # identity remove
    return f


def main():
    for flow, case in ((two_ports(), 'shipped-calls-two-ports'),
                       (link_problems(), 'shipped-calls-link-problems')):
        ex.write(os.path.join(HERE, case, 'trace.trc'), tevitel(flow))
        print('%s: %d frames' % (flow.name, len(flow.frames)))


if __name__ == '__main__':
    main()
