#!/usr/bin/env python3
"""Runs a command with standard output and standard error each on a terminal of its own and
writes the bytes each terminal received into a file. The terminals are raw, so the bytes are
the program's own (no LF turned into CR LF).

    pty_run.py OUT_FILE ERR_FILE COMMAND...

Exits with the command's exit status."""
import os
import pty
import select
import subprocess
import sys
import tty


def main():
    out_file, err_file, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    masters, slaves = [], []
    for _ in range(2):
        master, slave = pty.openpty()
        tty.setraw(slave)
        masters.append(master)
        slaves.append(slave)
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=slaves[0],
                               stderr=slaves[1])
    for slave in slaves:
        os.close(slave)
    received = {master: b'' for master in masters}
    pending = list(masters)
    while pending:
        ready, _, _ = select.select(pending, [], [])
        for master in ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the other side closed: EIO on Linux
                chunk = b''
            if chunk:
                received[master] += chunk
            else:
                pending.remove(master)
    status = process.wait()
    for name, master in zip((out_file, err_file), masters):
        with open(name, 'wb') as out:
            out.write(received[master])
    sys.exit(status)


if __name__ == '__main__':
    main()
