#!/usr/bin/python3
"""Exports a seeded shift worker with `lomvida --ics` for two years and reads the file back
with python3-icalendar, a parser independent of the library that wrote it.
Usage: validate_ics.py PATH_TO_LOMVIDA"""
import datetime
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from icalendar import Calendar

CYCLE = [1, 1, 5, 2, 2, 5, 3, 3, 5, 4, 4, 5]
NAMES = ["Ranní", "Odpolední", "Noční", "Čtvrtá", "Volno"]
USER = "Jana Dvořáková"


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def user_record(year):
    """A saved record from the documented byte layout: a 12-day cycle whose day 1 is
    1 January of `year`, one vacation period over a month end, two irregular days."""
    rec = bytearray(1900)

    def text(offset, width, value):
        rec[offset:offset + width] = value.encode("cp1250").ljust(width, b" ")[:width]

    struct.pack_into("<hh", rec, 0, -1, 1)  # Initialized, LastViewMode
    for day, kind in enumerate(CYCLE, 1):
        struct.pack_into("<h", rec, 4 + 2 * day, kind)  # ShiftCycle
    struct.pack_into("<h", rec, 118, 1)  # CycleStartIndex
    struct.pack_into("<h", rec, 458, -1)  # CzechHolidays
    text(460, 4, str(year))  # CycleYear
    text(464 + 6 * (1 * 2 + 1), 6, "28.7.")  # VacationDates, slot 1 and 2 of mode 1
    text(464 + 6 * (2 * 2 + 1), 6, "5.8.")
    struct.pack_into("<h", rec, 1460, year)  # VacationYear
    for kind, name in enumerate(NAMES, 1):
        text(1462 + 15 * kind, 15, name)  # ShiftNames
    text(1564, 15, "Zubař; kontrola")  # IrregularSetNames
    text(1594 + 6 * (1 * 2 + 0), 6, "4.2.")  # IrregularDates, slot 1 of set 0
    return bytes(rec)


def main():
    lomvida = sys.argv[1]
    year = datetime.date.today().year
    with tempfile.TemporaryDirectory() as tmp:
        program = os.path.join(tmp, "program")
        os.makedirs(os.path.join(program, "Data"))
        shutil.copy(lomvida, program)
        with open(os.path.join(program, "Data", USER + ".da3"), "wb") as f:
            f.write(user_record(year))
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"))
        env.pop("DISPLAY", None)
        out = os.path.join(tmp, "lomvida.ics")
        run = subprocess.run([os.path.join(program, "lomvida"), "--ics", out, "--from",
                              "1.1.%d" % year, "--to", "31.12.%d" % (year + 1)],
                             env=env, capture_output=True, check=False)
        if run.returncode != 0 or run.stderr:
            fail("lomvida --ics: exit %d, %s" % (run.returncode, run.stderr.decode()))
        raw = open(out, "rb").read()

    lines = raw.split(b"\r\n")
    if lines[-1] != b"" or any(b"\n" in line or len(line) > 75 for line in lines):
        fail("lines are not CRLF-terminated lines of at most 75 octets")
    cal = Calendar.from_ical(raw)
    if str(cal.get("VERSION")) != "2.0" or "Lomvida" not in str(cal.get("PRODID")):
        fail("VERSION or PRODID")
    if str(cal.get("X-WR-CALNAME")) != "Lomvida – " + USER:
        fail("X-WR-CALNAME is %r" % str(cal.get("X-WR-CALNAME")))

    by_category = {}
    uids = set()
    for event in cal.walk("VEVENT"):
        start, end = event.decoded("DTSTART"), event.decoded("DTEND")
        if isinstance(start, datetime.datetime) or isinstance(end, datetime.datetime):
            fail("not an all-day event: %s" % event.get("UID"))
        if end <= start:
            fail("DTEND not after DTSTART: %s" % event.get("UID"))
        stamp = event.decoded("DTSTAMP")
        if not isinstance(stamp, datetime.datetime) or stamp.utcoffset() != datetime.timedelta(0):
            fail("DTSTAMP is not a UTC time")
        uid = str(event.get("UID"))
        if uid in uids or not uid.endswith("@cz.lomvida.Lomvida"):
            fail("UID %s repeated or not ours" % uid)
        uids.add(uid)
        categories = [str(c) for c in event.get("CATEGORIES").cats]
        if len(categories) != 1:
            fail("CATEGORIES %r" % categories)
        by_category.setdefault(categories[0], []).append(
            (start, end, str(event.get("SUMMARY"))))

    # Shifts: the cycle counted here from 1 January of the first year.
    first = datetime.date(year, 1, 1)
    expected = {}
    day = first
    while day.year <= year + 1:
        kind = CYCLE[(day - first).days % len(CYCLE)]
        if kind <= 4:
            expected[day] = NAMES[kind - 1]
        day += datetime.timedelta(days=1)
    shifts = {start: summary for start, end, summary in by_category.get("Směna", [])}
    if shifts != expected:
        fail("shifts differ from the cycle (%d exported, %d expected)"
             % (len(shifts), len(expected)))
    if by_category.get("Dovolená") != [(datetime.date(year, 7, 28), datetime.date(year, 8, 6),
                                        "Dovolená")]:
        fail("vacation: %r" % by_category.get("Dovolená"))
    irregular = sorted(by_category.get("Nepravidelný termín", []))
    if irregular != [(datetime.date(y, 2, 4), datetime.date(y, 2, 5), "Zubař; kontrola")
                     for y in (year, year + 1)]:
        fail("irregular days: %r" % irregular)
    holidays = {start for start, end, summary in by_category.get("Státní svátek", [])}
    for y in (year, year + 1):
        for month, mday in ((1, 1), (5, 1), (12, 24), (12, 25), (12, 26)):
            if datetime.date(y, month, mday) not in holidays:
                fail("holiday %d.%d.%d missing" % (mday, month, y))
    print("OK: %d events, %s" % (len(uids), {k: len(v) for k, v in sorted(by_category.items())}))


if __name__ == "__main__":
    main()
