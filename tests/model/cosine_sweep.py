#!/usr/bin/env python3
"""The software type's cosine on a sweep of arguments no run reaches, against mpmath: every
exponent from 2^-64 to 2^-20 (where cos x is 1 or within 2^-41 below it, and 1 - x^2/2 lies on
or near a half-way point between two extended values), the exact ties of cos near 1 (x = a 2^-32
with an odd a, where 1 - x^2/2 is a half-way point) and their neighbours, and arguments up to the
largest finite value, with the multiples of pi/2 the argument reduction finds hardest. Each result
must be the cosine correctly rounded to a 64-bit significand, ties to even, and the program must
answer every argument (no stop).

usage: cosine_sweep.py COSINE_ARGUMENTS_PROGRAM"""
import random
import subprocess
import sys

import mpmath


def bits_of(v):
    """The x87 bit pattern "sign-exponent:significand" of the finite nonzero mpf v, which must
    have a 64-bit significand."""
    m, e = mpmath.frexp(abs(v))  # m in [0.5, 1)
    significand = int(mpmath.ldexp(m, 64))
    assert significand >> 63 == 1 and significand < 1 << 64, v
    biased = e - 1 + 16383
    assert 0 < biased < 0x7FFF, v
    return f"{(0x8000 if v < 0 else 0) | biased:04x}:{significand:016x}"


def value(bits):
    sign_exponent, significand = (int(part, 16) for part in bits.split(":"))
    if significand == 0:
        return mpmath.mpf(0)
    biased = sign_exponent & 0x7FFF
    v = mpmath.ldexp(mpmath.mpf(significand), max(biased, 1) - 16383 - 63)
    return -v if sign_exponent & 0x8000 else v


def pattern(exponent, significand, negative=False):
    return f"{(0x8000 if negative else 0) | (exponent + 16383):04x}:{significand:016x}"


def neighbours(bits, reach):
    """bits and the patterns up to `reach` units of the last place on either side (one binade)."""
    sign_exponent, significand = (int(part, 16) for part in bits.split(":"))
    out = []
    for step in range(-reach, reach + 1):
        s = significand + step
        if s >> 63 == 1 and s < 1 << 64:
            out.append(f"{sign_exponent:04x}:{s:016x}")
    return out


def arguments():
    rng = random.Random(39)
    args = ["0000:0000000000000000", "8000:0000000000000000", "0000:0000000000000001",
            "0000:7fffffffffffffff", "0001:8000000000000000", "7ffe:ffffffffffffffff",
            "fffe:ffffffffffffffff", "7ffe:8000000000000000"]
    # Every exponent from 2^-64 to 2^-20: its power of two, random significands, both signs.
    for e in range(-64, -19):
        args.append(pattern(e, 1 << 63))
        for _ in range(150):
            args.append(pattern(e, rng.getrandbits(63) | 1 << 63, rng.random() < 0.1))
    # The exact ties: 1 - x^2/2 an odd multiple of 2^-65 for x = a 2^-32, a odd, below 2^-20;
    # and small odd multiples of every power of two, where x^4/24 can fall on the grid too.
    mpmath.mp.prec = 128
    for a in range(1, 1 << 12, 2):
        args.extend(neighbours(bits_of(mpmath.ldexp(a, -32)), 2))
    for odd in (3, 5, 7, 9, 15, 21, 27, 45):
        for j in range(-70, -20):
            args.extend(neighbours(bits_of(mpmath.ldexp(odd, j)), 1))
    # Up to the largest finite value: exponents 0 to 200 closely, then every seventh; powers of
    # two; and the extended values nearest to multiples of pi/2 with their neighbours, whose
    # reduced argument is tiny.
    for e in range(0, 201):
        for _ in range(5):
            args.append(pattern(e, rng.getrandbits(63) | 1 << 63, rng.random() < 0.1))
    for e in range(201, 16384, 7):
        args.append(pattern(e, rng.getrandbits(63) | 1 << 63))
    for e in range(60, 16384, 97):
        args.append(pattern(e, 1 << 63))
    for _ in range(300):
        e = rng.choice([rng.randint(1, 64), rng.randint(65, 300), rng.randint(300, 16380)])
        k = rng.getrandbits(e - 1) | 1 << (e - 1)
        mpmath.mp.prec = e + 200
        multiple = k * mpmath.pi / 2
        mpmath.mp.prec = 64
        args.extend(neighbours(bits_of(+multiple), 1))
    return args


def rounded_cos(x):
    """cos x rounded to 64 significant bits, halves to even, at a precision that decides it."""
    prec = 320
    while True:
        mpmath.mp.prec = prec
        v = mpmath.cos(x)
        m, e = mpmath.frexp(abs(v))
        scaled = mpmath.ldexp(m, 64)
        whole = int(mpmath.floor(scaled))
        rest = scaled - whole
        # Decided unless the value lies within the evaluation's error of a half-way point.
        if abs(rest - mpmath.mpf(0.5)) > mpmath.ldexp(1, 64 + 24 - prec):
            if rest > 0.5 or (rest == 0.5 and whole % 2 == 1):
                whole += 1
            r = mpmath.ldexp(mpmath.mpf(whole), e - 64)
            return -r if v < 0 else r
        prec *= 2


def main():
    args = arguments()
    lines = subprocess.run([sys.argv[1], "--stdin"], input="\n".join(args) + "\n", check=True,
                           capture_output=True, text=True).stdout.split("\n")
    results = [line for line in lines if line]
    if len(results) != len(args):
        print(f"{len(args)} arguments but {len(results)} results")
        return 1
    wrong = glibc_off = 0
    for line in results:
        argument, result, glibc = line.split()
        expected = rounded_cos(value(argument))
        mpmath.mp.prec = 128
        if value(result) != expected:
            wrong += 1
            print("not correctly rounded:", line)
        if value(glibc) != expected:
            glibc_off += 1
    print(f"{len(results)} arguments from 2^-64 to the largest: {wrong} not correctly rounded; "
          f"glibc's cosl differs on {glibc_off}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
