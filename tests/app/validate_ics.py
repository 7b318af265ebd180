#!/usr/bin/python3
"""Exports a seeded shift worker with `lomvida --ics` for two years and reads the file back
with python3-icalendar, a parser independent of the library that wrote it. Then gives the
shifts start times (stored by the helper), exports again and checks the timed shifts against
Python's own time zones (zoneinfo over the system's tzdata): wall-clock times kept across both
changes of the clocks, the alarms, the VTIMEZONE. The zone is named by its IANA name, so
python3-icalendar reads the times in its own zone database, and python3-vobject in the
calendar's VTIMEZONE: both must give zoneinfo's instants.
Usage: validate_ics.py PATH_TO_LOMVIDA PATH_TO_SEED_HELPER"""
import datetime
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zoneinfo

import vobject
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
    for k in range(1, 9):
        text(408 + 5 * k, 5, "8")  # ShiftHours, 8 hours every shift and day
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


def last_sunday(year, month):
    day = datetime.date(year + month // 12, month % 12 + 1, 1) - datetime.timedelta(days=1)
    return day - datetime.timedelta(days=(day.weekday() + 1) % 7)


def export(lomvida, seeder, year, settings):
    """The file `lomvida --ics` writes for the two years, with `settings` stored first."""
    with tempfile.TemporaryDirectory() as tmp:
        program = os.path.join(tmp, "program")
        data = os.path.join(program, "Data")
        os.makedirs(data)
        shutil.copy(lomvida, program)
        with open(os.path.join(data, USER + ".da3"), "wb") as f:
            f.write(user_record(year))
        if settings:
            seed = subprocess.run([seeder, data, USER + ".da3"] + settings,
                                  capture_output=True, check=False)
            if seed.returncode != 0:
                fail("seeding the database: %s" % seed.stderr.decode())
        env = dict(os.environ, HOME=tmp, XDG_CONFIG_HOME=os.path.join(tmp, "config"))
        env.pop("DISPLAY", None)
        out = os.path.join(tmp, "lomvida.ics")
        run = subprocess.run([os.path.join(program, "lomvida"), "--ics", out, "--from",
                              "1.1.%d" % year, "--to", "31.12.%d" % (year + 1)],
                             env=env, capture_output=True, check=False)
        if run.returncode != 0 or run.stderr:
            fail("lomvida --ics: exit %d, %s" % (run.returncode, run.stderr.decode()))
        return open(out, "rb").read()


def unfolded_blocks(raw, name):
    text = raw.decode("utf-8").replace("\r\n ", "")
    return re.findall(r"BEGIN:%s\r\n(.*?)END:%s\r\n" % (name, name), text, re.S)


def wall_time(block, name):
    """DTSTART or DTEND of an event as written: (TZID, naive wall-clock datetime)."""
    m = re.search(r"^%s;TZID=([^:;\r]+):(\d{8}T\d{6})\r$" % name, block, re.M)
    if not m:
        return None, None
    return m.group(1), datetime.datetime.strptime(m.group(2), "%Y%m%dT%H%M%S")


def check_timed(lomvida, seeder, year):
    """Shift times: timed shifts whose wall-clock times hold across the changes of the clocks,
    checked against zoneinfo; the night shifts of both change nights are day changes."""
    nights = [last_sunday(y, m) - datetime.timedelta(days=1)
              for y in (year, year + 1) for m in (3, 10)]
    settings = ["times.1=06:00", "times.3=22:00", "times.alarm=30"]
    settings += ["change:%s=3" % night.isoformat() for night in nights]
    raw = export(lomvida, seeder, year, settings)

    zones = unfolded_blocks(raw, "VTIMEZONE")
    if len(zones) != 1:
        fail("%d VTIMEZONE components" % len(zones))
    tzid = re.search(r"^TZID:(.*)\r$", zones[0], re.M).group(1)
    location = re.search(r"^X-LIC-LOCATION:(.*)\r$", zones[0], re.M).group(1)
    if location != "Europe/Prague" or tzid != location:
        fail("zone %r, location %r" % (tzid, location))
    zone = zoneinfo.ZoneInfo(location)
    utc = datetime.timezone.utc
    # Every change of the clocks in the exported years, each at its local time (RFC 5545:
    # DTSTART and RDATE of an observance in local time, never UTC).
    changes = set()
    for observance in re.findall(r"BEGIN:(?:STANDARD|DAYLIGHT)\r\n(.*?)END:", zones[0], re.S):
        for value in re.findall(r"^(?:DTSTART|RDATE):(.*)\r$", observance, re.M):
            if value.endswith("Z"):
                fail("VTIMEZONE with a UTC time %s" % value)
            changes.add(datetime.datetime.strptime(value, "%Y%m%dT%H%M%S"))
    # One open-ended definition from a fixed start, whatever the years exported.
    if min(changes) != datetime.datetime(1970, 1, 1, 1) or re.search(r"UNTIL=20", zones[0]):
        fail("the VTIMEZONE is not the open-ended one from 1970: %s" % zones[0])

    timed = {}
    for block in unfolded_blocks(raw, "VEVENT"):
        if "CATEGORIES:Směna" not in block:
            continue
        start_zone, start = wall_time(block, "DTSTART")
        end_zone, end = wall_time(block, "DTEND")
        summary = re.search(r"^SUMMARY:(.*)\r$", block, re.M).group(1)
        if summary not in ("Ranní", "Noční"):
            if start is not None:
                fail("a shift without a time is timed: %s" % summary)
            continue
        if start is None or start_zone != tzid or end_zone != tzid:
            fail("%s not timed in %s: %s" % (summary, tzid, block))
        for wall in (start, end):
            there = wall.replace(tzinfo=zone)
            if there.astimezone(utc).astimezone(zone).replace(tzinfo=None) != wall:
                fail("%s does not exist in %s" % (wall, location))
        if "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT30M\r\n" not in block:
            fail("no alarm 30 minutes before %s" % start)
        hours = (end.replace(tzinfo=zone).astimezone(utc)
                 - start.replace(tzinfo=zone).astimezone(utc)) / datetime.timedelta(hours=1)
        timed[start.date()] = (summary, start.time(), end, hours)
    if len(timed) < 200:
        fail("only %d timed shifts" % len(timed))
    for day, (summary, start, end, hours) in timed.items():
        clock = datetime.time(6) if summary == "Ranní" else datetime.time(22)
        if start != clock:
            fail("%s on %s starts at %s" % (summary, day, start))
        expected_end = datetime.datetime.combine(day, clock) + datetime.timedelta(hours=8)
        if end != expected_end:
            fail("%s on %s ends at %s" % (summary, day, end))
        if day not in nights and hours != 8:
            fail("%s on %s lasts %s hours" % (summary, day, hours))
    # The change nights keep their printed 22:00 to 06:00: 9 hours in October, 7 in March.
    for night in nights:
        summary, start, end, hours = timed.get(night, (None, None, None, None))
        want = 9 if night.month == 10 else 7
        if summary != "Noční" or end != datetime.datetime.combine(
                night + datetime.timedelta(days=1), datetime.time(6)) or hours != want:
            fail("night of %s: %r, %r, %r hours" % (night, summary, end, hours))

    # The instants as two clients read them: python3-icalendar in its own zone database,
    # python3-vobject by the calendar's VTIMEZONE; both as zoneinfo has them.
    want = {day: (datetime.datetime.combine(day, start).replace(tzinfo=zone).astimezone(utc),
                  end.replace(tzinfo=zone).astimezone(utc))
            for day, (summary, start, end, hours) in timed.items()}
    read = {}
    for event in Calendar.from_ical(raw).walk("VEVENT"):
        start = event.decoded("DTSTART")
        if isinstance(start, datetime.datetime):
            read[start.date()] = (start.astimezone(utc), event.decoded("DTEND").astimezone(utc))
    if read != want:
        fail("python3-icalendar reads other instants: %s" % sorted(
            (day, read.get(day), want.get(day)) for day in set(read) | set(want)
            if read.get(day) != want.get(day))[:5])
    read = {}
    for event in vobject.readOne(raw.decode("utf-8")).vevent_list:
        start = event.dtstart.value
        if isinstance(start, datetime.datetime):
            read[start.date()] = (start.astimezone(utc), event.dtend.value.astimezone(utc))
    if read != want:
        fail("python3-vobject reads other instants: %s" % sorted(
            (day, read.get(day), want.get(day)) for day in set(read) | set(want)
            if read.get(day) != want.get(day))[:5])
    print("OK: %d timed shifts in %s, nights %s" % (len(timed), tzid,
                                                    ", ".join(str(n) for n in nights)))


def main():
    lomvida, seeder = sys.argv[1], sys.argv[2]
    year = datetime.date.today().year
    raw = export(lomvida, seeder, year, [])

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
    check_timed(lomvida, seeder, year)


if __name__ == "__main__":
    main()
