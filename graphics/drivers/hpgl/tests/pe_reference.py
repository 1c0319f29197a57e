#!/usr/bin/env python3
"""Reference encoder of HP-GL/2 polyline-encoded numbers (PE, 7-bit mode),
written from the public description of the PE instruction: a coordinate is
first made non-negative (2n for n >= 0, 2|n| + 1 for n < 0), then sent in
base 32, least significant digit first; every digit except the last is the
character 63 + digit, the last one the character 95 + digit.

Usage: pe_reference.py N [N ...]   prints each encoding on a line of its own.
"""
import sys


def encode(n):
    value = (n << 1) if n >= 0 else ((-n) << 1) | 1
    digits = []
    while True:
        digits.append(value % 32)
        value //= 32
        if value == 0:
            break
    return ''.join(chr(63 + d) for d in digits[:-1]) + chr(95 + digits[-1])


if __name__ == '__main__':
    for arg in sys.argv[1:]:
        print(encode(int(arg)))
