#!/usr/bin/env python3
"""Reads back what linkscribe-convert writes with --format json and csv, as other tools would.

    check_records.py LINKSCRIBE_CONVERT SOURCE_DIR

Every JSON line parses on its own, names its trace and carries numbers as numbers; every CSV
record parses (Python's csv module, RFC 4180) into as many fields as the header has; JSON and
CSV tell of the same calls. Exit 1 with the first fault.
"""
import csv
import io
import json
import os
import subprocess
import sys


def run(tool, source, *args):
    out = subprocess.run([tool, '--program-folder', source] + list(args), check=True,
                         stdout=subprocess.PIPE).stdout
    return out.decode('utf-8')


def fail(text):
    print(text)
    sys.exit(1)


def main():
    tool, source = sys.argv[1], sys.argv[2]
    traces = [os.path.join(source, 'examples', name) for name in sorted(os.listdir(
        os.path.join(source, 'examples'))) if name.endswith(('.trc', '.log'))]
    traces += [os.path.join(source, 'tests', 'golden', case, 'trace.trc')
               for case in ('shipped-calls-two-ports', 'shipped-calls-link-problems')]

    calls = run(tool, source, '--calls', '--keep-rr', '--format', 'json', *traces)
    records = [json.loads(line) for line in calls.splitlines()]
    if not records:
        fail('no call records')
    for record in records:
        if record['trace'] not in traces:
            fail('record names no trace: %r' % record)
        if record['record'] == 'call':
            for key in ('call', 'tei'):
                if not isinstance(record[key], int):
                    fail('%s is no number: %r' % (key, record))
            for key in ('response_s', 'alerting_s', 'answer_s', 'duration_s'):
                if key in record and not isinstance(record[key], (int, float)):
                    fail('%s is no number: %r' % (key, record))
            if not all(isinstance(m['frame'], int) for m in record['messages']):
                fail('a message frame is no number: %r' % record)
        elif record['record'] != 'interface':
            fail('unknown record: %r' % record)
    if not any(p['kind'] == 'link reset' for r in records for p in r['problems']):
        fail('the link reset of shipped-calls-link-problems is missing')

    table = list(csv.reader(io.StringIO(
        run(tool, source, '--calls', '--keep-rr', '--format', 'csv', *traces), newline='')))
    header, rows = table[0], table[1:]
    for row in rows:
        if len(row) != len(header):
            fail('%d fields under %d headers: %r' % (len(row), len(header), row))
    as_json = [(r['trace'], r.get('call'), r['record']) for r in records]
    as_csv = [(r[1], int(r[2]) if r[2] else None, r[0]) for r in rows]
    if as_json != as_csv:
        fail('JSON and CSV differ: %r against %r' % (as_json, as_csv))

    frames = run(tool, source, '--summary', '--format', 'json', *traces)
    count = 0
    for line in frames.splitlines():
        frame = json.loads(line)
        if not isinstance(frame['frame'], int) or not isinstance(frame['fields'], dict):
            fail('frame record: %r' % frame)
        count += 1
    table = list(csv.reader(io.StringIO(
        run(tool, source, '--summary', '--format', 'csv', *traces), newline='')))
    if len(table) != count + 1 or any(len(row) != len(table[0]) for row in table):
        fail('frames as CSV do not match the %d JSON records' % count)
    print('%d calls and interfaces, %d frames read back' % (len(records), count))


if __name__ == '__main__':
    main()
