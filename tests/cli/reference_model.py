#!/usr/bin/env python3
"""Independent model of dorva's practice files, for the end-to-end scripts.

Given a mode, its answers and the local time at which the clock stands still,
it prints the exact bytes of the practice file that dorva must write:

    reference_model.py exam N TIME
    reference_model.py learning SET TIME     (SET as typed, before upper-casing)
    reference_model.py random TIME
    reference_model.py selfcheck             (the fixed figures the model must meet)

TIME is HH:MM:SS or HH:MM:SS.cc (hundredths). Everything is integer or exact
rational arithmetic, so no floating-point rounding can creep in.
"""

import os
import struct
import sys
from fractions import Fraction

MODULUS = 1 << 24
MULTIPLIER = 16598013
INCREMENT = 12820163
START_STATE = 327680
TOTAL_GROUPS = 48
GROUPS_PER_LINE = 5
GROUP_LENGTH = 5
HEADER = b" VVVVV "
EXCLUDED = {34, 37, 38, 39, 42, 43, 59, 60, 62}


def wrap16(value):
    value &= 0xFFFF
    return value - 0x10000 if value >= 0x8000 else value


def nearest_single(x):
    """The IEEE single nearest to the non-negative rational x (never a tie here)."""
    if x == 0:
        return Fraction(0)
    exponent = x.numerator.bit_length() - x.denominator.bit_length()
    while Fraction(2) ** exponent > x:
        exponent -= 1
    while Fraction(2) ** (exponent + 1) <= x:
        exponent += 1
    scale = Fraction(2) ** (23 - exponent)
    scaled = x * scale
    mantissa = scaled.numerator // scaled.denominator
    rest = scaled - mantissa
    assert rest != Fraction(1, 2), "a clock reading halfway between two singles"
    if rest > Fraction(1, 2):
        mantissa += 1
    return mantissa / scale


def parse_time(text):
    """HH:MM:SS[.cc] -> hundredths since midnight."""
    clock, _, hundredths = text.partition(".")
    h, m, s = (int(part) for part in clock.split(":"))
    c = int((hundredths + "00")[:2]) if hundredths else 0
    return ((h * 60 + m) * 60 + s) * 100 + c


def clock_value(hundredths):
    return nearest_single(Fraction(hundredths, 100))


def seed_word(hundredths):
    value = clock_value(hundredths)
    bits = struct.unpack("<Q", struct.pack("<d", float(value)))[0]
    return ((bits >> 32) & 0xFFFF) ^ ((bits >> 48) & 0xFFFF)


class Generator:
    """The 24-bit generator with the frozen clock it reseeds from."""

    def __init__(self, hundredths):
        self.state = START_STATE
        self.seed = seed_word(hundredths)

    def next_state(self):
        self.state = (self.state * MULTIPLIER + INCREMENT) % MODULUS
        return self.state

    def reseed(self):
        self.state = self.seed * 256 + (self.state & 0xFF)

    def draw_int(self, span, first):
        # first + floor(k * span / 2^24); Python's >> floors negative products too.
        return first + ((self.next_state() * span) >> 24)


def layout(groups):
    """The practice file for a list of 48 slot contents (b"" for an empty slot)."""
    out = bytearray(HEADER + b"\r\n")
    column = 0
    for group in groups:
        out += group + b" "
        column += 1
        if column == GROUPS_PER_LINE:
            out += b"\r\n"
            column = 0
    out += b"\r\n"
    return bytes(out)


def exam_groups(n, hundredths):
    rng = Generator(hundredths)
    if n == 0:
        n = 8
    c = wrap16(n - 1)
    d = 0
    if c == 0:
        # One digit group asked: no division, spacing 48, digits already done.
        k = TOTAL_GROUPS
        d = 1
    else:
        q = Fraction(TOTAL_GROUPS, c)
        k = q.numerator // q.denominator

    def group(span, first):
        return bytes(rng.draw_int(span, first) for _ in range(GROUP_LENGTH))

    slots = []
    for p in range(TOTAL_GROUPS - 1, -1, -1):
        rng.reseed()
        r = rng.draw_int(k, 0)
        w = 0
        content = b""
        if r == 0 and d == 0:
            w = 1
            content = group(10, 48)
            c = wrap16(c - 1)
            if c == 0:
                d = 1
        if r > 0 and c == p and w == 0:
            w = 1
            content = group(10, 48)
        if (r > 0 or d == 1) and w == 0:
            w = 1
            content = group(26, 65)
        slots.append(content)
    return slots


def learning_groups(typed, hundredths):
    rng = Generator(hundredths)
    working = bytes(b - 32 if 97 <= b <= 122 else b for b in (typed or b"ANRVC"))
    span = len(working) + 1
    slots = []
    for _ in range(TOTAL_GROUPS):
        group = bytearray()
        for _ in range(GROUP_LENGTH):
            rng.reseed()
            position = rng.draw_int(span, 0) or 1
            group.append(working[position - 1])
        slots.append(bytes(group))
    return slots


def random_groups(hundredths):
    rng = Generator(hundredths)
    rng.reseed()
    slots = []
    for _ in range(TOTAL_GROUPS):
        length = rng.draw_int(8, 2)
        group = bytearray()
        for _ in range(length):
            code = rng.draw_int(58, 33)
            while code in EXCLUDED:
                code = rng.draw_int(58, 33)
            group.append(code)
        slots.append(bytes(group))
    return slots


def selfcheck():
    """The model against the published figures; returns a list of failures."""
    failures = []

    def expect(name, wanted, got):
        if wanted != got:
            failures.append(f"{name}: expected {wanted!r}, got {got!r}")

    rng = Generator(0)
    states = [rng.next_state() for _ in range(3)]
    expect("first states", [11837123, 8949370, 9722709], states)
    expect("first values", ["0.7055475", "0.5334240", "0.5795186"],
           [f"{s / MODULUS:.7f}" for s in states])
    expect("seed word 12:00:00.00", 0x58E5, seed_word(parse_time("12:00:00")))
    expect("seed word midnight", 0, seed_word(0))
    for reading, word in (("12:34:56.78", 0x5EFF), ("12:34:56.81", 0x5EFF),
                          ("12:34:56.82", 0x5EFC)):
        expect("seed word " + reading, word, seed_word(parse_time(reading)))
    expect("clock 23:59:59.99", Fraction(86399.9921875), clock_value(parse_time("23:59:59.99")))
    expect("clock 12:34:56.78", Fraction(45296.78125), clock_value(parse_time("12:34:56.78")))
    rng = Generator(parse_time("12:00:00"))
    rng.reseed()
    expect("state after first reseed", 5825792, rng.state)
    expect("letter after first reseed", 79, rng.draw_int(26, 65))
    expect("state after that draw", 9236419, rng.state)
    rng = Generator(0)
    rng.reseed()
    expect("letter after midnight reseed", 84, rng.draw_int(26, 65))
    for span, first, top in ((26, 65, 90), (10, 48, 57), (58, 33, 90), (8, 2, 9)):
        expect(f"largest state span {span}", top, first + (((MODULUS - 1) * span) >> 24))
    noon = parse_time("12:00:00")
    expect("learning start", [b"RNARN", b"ARVNN", b"ACNCA"], learning_groups(b"", noon)[:3])
    expect("random start", [b"8$0.!7", b").ZISQYGR", b"F2H"], random_groups(noon)[:3])
    expect("all-separator file", 77, len(layout([b""] * TOTAL_GROUPS)))
    expect("five-letter file", 317, len(layout([b"AAAAA"] * TOTAL_GROUPS)))
    return failures


def main(argv):
    args = [os.fsencode(a) for a in argv[1:]]
    if not args:
        sys.exit(__doc__)
    mode = args[0].decode()
    if mode == "selfcheck":
        failures = selfcheck()
        for failure in failures:
            print(failure, file=sys.stderr)
        print("model: selfcheck " + ("failed" if failures else "ok"))
        return 1 if failures else 0
    if mode == "exam":
        slots = exam_groups(int(args[1]), parse_time(args[2].decode()))
    elif mode == "learning":
        slots = learning_groups(args[1], parse_time(args[2].decode()))
    elif mode == "random":
        slots = random_groups(parse_time(args[1].decode()))
    else:
        sys.exit("unknown mode " + mode)
    sys.stdout.buffer.write(layout(slots))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
