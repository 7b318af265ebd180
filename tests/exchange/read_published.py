#!/usr/bin/python3
"""Reads a published calendar back as other clients do. The whole collection as one calendar
(a GET of the collection, as Radicale serves it), read by python3-icalendar (its own zone
database for the TZID) and python3-vobject (the first VTIMEZONE of each TZID): every timed
event at the instants zoneinfo gives its wall-clock times. Then the server's own time-range
index (CalDAV calendar-query): the first and last hour of every night shift across a change
of the clocks and of every summer shift find it; the hours just before and after do not.
Prints one line per finding; exit 1 when there is any.
Usage: read_published.py COLLECTION_URL LOGIN PASSWORD"""
import base64
import datetime
import re
import sys
import urllib.request
import zoneinfo

import vobject
from icalendar import Calendar

UTC = datetime.timezone.utc
HOUR = datetime.timedelta(hours=1)


def request(url, login, password, method="GET", body=None, depth=None):
    req = urllib.request.Request(url, data=body, method=method)
    req.add_header("Authorization", "Basic " + base64.b64encode(
        ("%s:%s" % (login, password)).encode()).decode())
    if body is not None:
        req.add_header("Content-Type", "application/xml; charset=utf-8")
    if depth is not None:
        req.add_header("Depth", depth)
    with urllib.request.urlopen(req, timeout=60) as answer:
        return answer.read()


def wall_times(text):
    """UID -> (zone name, start, end) of each timed event, from the text as written."""
    out = {}
    for block in re.findall(r"BEGIN:VEVENT\r\n(.*?)END:VEVENT\r\n", text, re.S):
        uid = re.search(r"^UID:(.*)\r$", block, re.M).group(1)
        times = []
        for name in ("DTSTART", "DTEND"):
            m = re.search(r"^%s;TZID=([^:;\r]+):(\d{8}T\d{6})\r$" % name, block, re.M)
            if m:
                times.append((m.group(1), datetime.datetime.strptime(m.group(2), "%Y%m%dT%H%M%S")))
        if len(times) == 2:
            out[uid] = (times[0][0], times[0][1], times[1][1])
    return out


def stamp(instant):
    return instant.astimezone(UTC).strftime("%Y%m%dT%H%M%SZ")


def found(url, login, password, start, end):
    body = ("<?xml version=\"1.0\"?><c:calendar-query xmlns:d=\"DAV:\" "
            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><c:calendar-data/></d:prop>"
            "<c:filter><c:comp-filter name=\"VCALENDAR\"><c:comp-filter name=\"VEVENT\">"
            "<c:time-range start=\"%s\" end=\"%s\"/></c:comp-filter></c:comp-filter>"
            "</c:filter></c:calendar-query>" % (stamp(start), stamp(end)))
    answer = request(url, login, password, "REPORT", body.encode(), "1").decode("utf-8")
    return set(re.findall(r"^UID:(.*?)\r?$", answer.replace("\r\n ", ""), re.M))


def last_sunday(year, month):
    day = datetime.date(year + month // 12, month % 12 + 1, 1) - datetime.timedelta(days=1)
    return day - datetime.timedelta(days=(day.weekday() + 1) % 7)


def main():
    url, login, password = sys.argv[1:4]
    text = request(url, login, password).decode("utf-8")
    unfolded = text.replace("\r\n ", "")
    findings = []
    walls = wall_times(unfolded)
    want = {}
    for uid, (zone, start, end) in walls.items():
        try:
            there = zoneinfo.ZoneInfo(zone)
        except (ValueError, zoneinfo.ZoneInfoNotFoundError):
            # A name no zone database knows: the instants meant are those of its location.
            findings.append("TZID %s is not an IANA name" % zone)
            there = zoneinfo.ZoneInfo("/".join(zone.split("/")[-2:]))
        want[uid] = (start.replace(tzinfo=there).astimezone(UTC),
                     end.replace(tzinfo=there).astimezone(UTC))

    readers = {"python3-icalendar": [], "python3-vobject": []}
    for event in Calendar.from_ical(text).walk("VEVENT"):
        readers["python3-icalendar"].append(
            (str(event.get("UID")), event.decoded("DTSTART"), event.decoded("DTEND")))
    for event in vobject.readOne(text).vevent_list:
        readers["python3-vobject"].append(
            (event.uid.value, event.dtstart.value, event.dtend.value))
    for reader, events in readers.items():
        timed = {uid: (start.astimezone(UTC), end.astimezone(UTC)) for uid, start, end in events
                 if isinstance(start, datetime.datetime)}
        wrong = sorted(uid for uid in set(timed) | set(want) if timed.get(uid) != want.get(uid))
        for uid in wrong[:5]:
            findings.append("%s: %s at %s, not %s" % (reader, uid, timed.get(uid), want.get(uid)))
        if wrong:
            findings.append("%s: %d of %d timed events wrong" % (reader, len(wrong), len(want)))

    # The shifts whose hours hold a change of the clocks, and the summer ones.
    years = sorted({start.year for start, end in want.values()})
    changes = [datetime.datetime.combine(last_sunday(y, m), datetime.time(1), UTC)
               for y in years for m in (3, 10)]
    across = [uid for uid, (start, end) in want.items()
              if any(start < change < end for change in changes)]
    summer = [uid for uid, (start, end) in want.items()
              if walls[uid][1].month in (6, 7, 8)]
    asked = 0
    for uid in across + summer:
        start, end = want[uid]
        for first, last, inside in ((start, start + HOUR, True), (end - HOUR, end, True),
                                    (start - HOUR, start, False), (end, end + HOUR, False)):
            asked += 1
            if (uid in found(url, login, password, first, last)) != inside:
                findings.append("time range %s-%s %s %s" % (
                    stamp(first), stamp(last), "misses" if inside else "finds", uid))
    for line in sorted(set(findings), key=findings.index):
        print(line)
    print("%d timed events, %d across a change, %d in summer, %d queries"
          % (len(want), len(across), len(summer), asked))
    sys.exit(1 if findings else 0)


if __name__ == "__main__":
    main()
