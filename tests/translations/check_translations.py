#!/usr/bin/env python3
"""Every text of the program's Qt code has its translation in each translations/*.ts.

The .ts is refreshed from the code into a copy first (lupdate as update-translations runs it),
so a text added to the code without its translation is found too. A translation keeps the
source's place markers (%1, %2 ...) and, where the source has an access key (&), has one.

    check_translations.py LUPDATE SOURCE_DIR TS...
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

MARKERS = re.compile(r"%L?\d")


def access_keys(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def problems_of(ts_path):
    problems = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            element = message.find("translation")
            translation = element.text or ""
            where = f"{name}: {source!r}"
            if element.get("type") in ("unfinished", "vanished", "obsolete") or not translation:
                if element.get("type") not in ("vanished", "obsolete"):
                    problems.append(f"{where} is not translated")
                continue
            if sorted(MARKERS.findall(source)) != sorted(MARKERS.findall(translation)):
                problems.append(f"{where}: the markers differ in {translation!r}")
            if access_keys(source) != access_keys(translation):
                problems.append(f"{where}: the access key is missing in {translation!r}")
    return problems


def main():
    lupdate, source_dir, *ts_files = sys.argv[1:]
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for ts in ts_files:
            copy = os.path.join(work, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete", "-I",
                            source_dir] + [os.path.join(source_dir, d) for d in ("app", "dialogs", "qt")]
                           + ["-ts", copy], check=True, cwd=source_dir)
            for problem in problems_of(copy):
                print(f"{os.path.basename(ts)}: {problem}")
                failed = True
    if failed:
        print("Run 'cmake --build build --target update-translations' and translate the texts "
              "in translations/*.ts.")
        return 1
    print(f"{len(ts_files)} translation(s) complete")
    return 0


if __name__ == "__main__":
    sys.exit(main())
