#!/usr/bin/env python3
"""Reads "argument result glibc" lines of x87 bit patterns from cosine_arguments and checks that
every result is the cosine of its argument correctly rounded to a 64-bit significand, ties to
even, by mpmath at 192 bits; counts the arguments where glibc's cosl is not.

usage: cosine_rounding.py COSINE_ARGUMENTS_PROGRAM"""
import subprocess
import sys

import mpmath

mpmath.mp.prec = 192


def value(bits):
    sign_exponent, significand = (int(part, 16) for part in bits.split(":"))
    if significand == 0:
        return mpmath.mpf(0)
    v = mpmath.ldexp(mpmath.mpf(significand), (sign_exponent & 0x7FFF) - 16383 - 63)
    return -v if sign_exponent & 0x8000 else v


def rounded(v):
    """v to 64 significant bits, halves to even, as an mpf."""
    if v == 0:
        return v
    m, e = mpmath.frexp(abs(v))  # m in [0.5, 1)
    scaled = mpmath.ldexp(m, 64)
    whole = int(mpmath.floor(scaled))
    rest = scaled - whole
    if rest > 0.5 or (rest == 0.5 and whole % 2 == 1):
        whole += 1
    r = mpmath.ldexp(mpmath.mpf(whole), e - 64)
    return -r if v < 0 else r


def main():
    lines = subprocess.run([sys.argv[1]], check=True, capture_output=True,
                           text=True).stdout.split("\n")
    wrong = glibc_off = checked = 0
    for line in lines:
        if not line:
            continue
        argument, result, glibc = line.split()
        expected = rounded(mpmath.cos(value(argument)))
        checked += 1
        if value(result) != expected:
            wrong += 1
            print("not correctly rounded:", line)
        if value(glibc) != expected:
            glibc_off += 1
    print(f"{checked} arguments: {wrong} not correctly rounded; "
          f"glibc's cosl differs on {glibc_off} ({100.0 * glibc_off / max(checked, 1):.2f} %)")
    return 1 if wrong or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
