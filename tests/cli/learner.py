#!/usr/bin/env python3
"""A simulated learner of Morse code, for driving dorva's course.

The learner misses a character it has heard n times with the chance
0.5 * exp(-n / 150). A learner with confusions writes E for I, H for S and
U for V in a third of its misses of those; a forgetful one loses a tenth of
its n of every character for each day away from practice (it takes Sundays
off). A learner may also miss the course's newest character at a fixed rate
whatever n is, to see the gate hold it back. The sheet is read in the C
locale's Italian: a day's first lesson says it is one.

The module also runs a course of the usual kind for the same learner, with
one gate over the whole lesson (90 % right) and the characters drawn evenly,
which is what the learner would get elsewhere.

    learner.py drive DORVA DAYS [--model M] [--seed N] [--lessons-per-day K]
                     [--newest-miss P] [--max-lessons L] [--folder DIR]
        drives piped `dorva course` day after day (the clock frozen by
        faketime each day) and prints one JSON object per lesson.
    learner.py lesson-gate [--model M] [--seed N] ...
        the whole-lesson gate's course, the same JSON lines.
"""

import argparse
import json
import math
import os
import random
import subprocess
import sys
import time
from datetime import date, timedelta

KOCH = "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X"
CONFUSIONS = {"I": "E", "S": "H", "V": "U"}
WEAK_MISS = 0.10  # a character missed more often than this is weak


class Learner:
    def __init__(self, model, seed, newest_miss=None):
        self.model = model
        self.random = random.Random(seed)
        self.heard = {}
        self.newest_miss = newest_miss
        self.newest = None  # the character held at the fixed rate

    def miss_chance(self, sign):
        if self.newest_miss is not None and sign == self.newest:
            return self.newest_miss
        return 0.5 * math.exp(-self.heard.get(sign, 0) / 150.0)

    def away(self, days):
        """Days without practice: a forgetful learner loses 10 % of n a day."""
        if self.model != "forgetful" or days <= 0:
            return
        for sign in self.heard:
            self.heard[sign] *= 0.9**days

    def copy_sign(self, sign):
        missed = self.random.random() < self.miss_chance(sign)
        self.heard[sign] = self.heard.get(sign, 0) + 1
        if not missed:
            return sign
        if self.model == "confusions" and sign in CONFUSIONS and self.random.random() < 1 / 3:
            return CONFUSIONS[sign]
        return "*"

    def copy(self, groups):
        return " ".join("".join(self.copy_sign(s) for s in group) for group in groups)

    def weak(self, signs):
        return [s for s in signs if self.miss_chance(s) > WEAK_MISS]


def lesson_groups(text):
    """The groups of a lesson's text: its words, the practice file's header aside."""
    lines = text.replace("\r", "").split("\n")
    groups = []
    for line in lines:
        if line.strip() == "VVVVV":
            continue
        groups.extend(line.split())
    return groups


def run_lesson(dorva, folder, env, when, extra, learner):
    """One piped lesson: the copy is written once the lesson's text is out."""
    out = os.path.join(folder, "lesson-out.txt")
    if os.path.exists(out):
        os.remove(out)
    command = ["faketime", "-f", when, dorva, "course", "--lesson-out", out] + extra
    child = subprocess.Popen(
        command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, cwd=folder
    )
    waited = 0.0
    while not os.path.exists(out) and child.poll() is None and waited < 60:
        time.sleep(0.01)
        waited += 0.01
    if not os.path.exists(out):
        stdout, stderr = child.communicate()
        return None, child.returncode, stdout.decode("utf-8", "replace"), stderr.decode("utf-8", "replace")
    with open(out, encoding="utf-8") as handle:
        text = handle.read()
    groups = lesson_groups(text)
    learner.newest = newest_of(env)
    copy = learner.copy(groups)
    stdout, stderr = child.communicate((copy + "\n").encode("utf-8"))
    return groups, child.returncode, stdout.decode("utf-8", "replace"), stderr.decode("utf-8", "replace")


def course_lines(env):
    path = os.path.join(env["XDG_DATA_HOME"], "dorva", "course.tsv")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as handle:
        return [line.rstrip("\n").split("\t") for line in handle if line.strip()]


def newest_of(env):
    """The newest character of the coming lesson, from the state's last line."""
    lines = course_lines(env)
    if not lines:
        return KOCH[1]
    learned = int(lines[-1][2])
    if lines[-1][7] == "add":
        learned += 1
    return KOCH[min(learned, len(KOCH)) - 1]


def days_to_next(model, day):
    """A forgetful learner takes Sundays off; the others practise every day."""
    if model == "forgetful" and day.weekday() == 5:
        return 2
    return 1


def drive(args):
    folder = os.path.abspath(args.folder)
    os.makedirs(folder, exist_ok=True)
    env = dict(os.environ)
    env["XDG_DATA_HOME"] = os.path.join(folder, "data")
    env["LC_ALL"] = "C"  # the sheet's texts as the C locale has them
    env.pop("LANGUAGE", None)
    learner = Learner(args.model, args.seed, args.newest_miss)
    day = date(2027, 2, 1)  # a Monday
    lessons = 0
    last_day = None
    while lessons < args.max_lessons:
        if last_day is not None:
            learner.away((day - last_day).days - 1)
        for k in range(args.lessons_per_day):
            when = "%s %02d:%02d:00" % (day.isoformat(), 18, 10 * k)
            extra = ["--seed", str(args.seed * 100003 + lessons)]
            groups, status, stdout, stderr = run_lesson(args.dorva, folder, env, when, extra, learner)
            if groups is None:
                print(json.dumps({"end": True, "status": status, "stdout": stdout[-400:], "stderr": stderr[-400:]}))
                return 0
            lessons += 1
            line = course_lines(env)[-1]
            learned = int(line[2])
            print(
                json.dumps(
                    {
                        "lesson": lessons,
                        "day": day.isoformat(),
                        "first_of_day": k == 0,
                        "status": status,
                        "learned": learned,
                        "decision": line[7],
                        "errors": int(line[6]),
                        "characters": int(line[5]),
                        "groups": groups,
                        "weak": learner.weak(KOCH[:learned]),
                        "review": "prima lezione del giorno" in stdout,
                    }
                ),
                flush=True,
            )
            if args.until_last and learned + (line[7] == "add") >= len(KOCH):
                print(json.dumps({"last_added": lessons, "weak": learner.weak(KOCH)}), flush=True)
                return 0
            if lessons >= args.max_lessons:
                break
        last_day = day
        day += timedelta(days=days_to_next(args.model, day))
    return 0


def lesson_gate(args):
    """The usual course: a whole-lesson 90 % gate, the characters drawn evenly."""
    learner = Learner(args.model, args.seed, args.newest_miss)
    draw = random.Random(args.seed + 2)
    day = date(2027, 2, 1)
    learned = 2
    # About three minutes at 10 wpm effective: 150 characters, 30 groups.
    for lesson in range(1, args.max_lessons + 1):
        signs = KOCH[:learned]
        learner.newest = signs[-1]
        groups = ["".join(draw.choice(signs) for _ in range(5)) for _ in range(30)]
        copy = learner.copy(groups).split(" ")
        errors = sum(a != b for g, c in zip(groups, copy) for a, b in zip(g, c))
        decision = "add" if errors <= 15 and learned < len(KOCH) else "stay"
        print(
            json.dumps(
                {
                    "lesson": lesson,
                    "learned": learned,
                    "decision": decision,
                    "errors": errors,
                    "characters": 150,
                    "weak": learner.weak(signs),
                }
            ),
            flush=True,
        )
        if decision == "add":
            learned += 1
            if args.until_last and learned == len(KOCH):
                print(json.dumps({"last_added": lesson, "weak": learner.weak(KOCH)}), flush=True)
                return 0
        if lesson % args.lessons_per_day == 0:
            step = days_to_next(args.model, day)
            learner.away(step - 1)
            day += timedelta(days=step)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=("drive", "lesson-gate"))
    parser.add_argument("dorva", nargs="?")
    parser.add_argument("--model", default="even", choices=("even", "confusions", "forgetful"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--lessons-per-day", type=int, default=2)
    parser.add_argument("--newest-miss", type=float)
    parser.add_argument("--max-lessons", type=int, default=400)
    parser.add_argument("--folder", default=".")
    parser.add_argument("--until-last", action="store_true", help="stop when the last character is added")
    args = parser.parse_args()
    if args.what == "drive":
        return drive(args)
    return lesson_gate(args)


if __name__ == "__main__":
    sys.exit(main())
