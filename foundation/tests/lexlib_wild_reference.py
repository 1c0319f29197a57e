"""Answers wildcard cases with Python's fnmatch, for the wildcard test.

Reads lines "exact<TAB>pattern<TAB>text" from the file named first and writes
"1" or "0" per line to the file named second. "&" stands for one character
("?" to fnmatch); without the exact flag both sides are compared upper-cased.
"""
import fnmatch
import sys

with open(sys.argv[1], encoding="ascii") as cases, open(sys.argv[2], "w", encoding="ascii") as answers:
    for line in cases:
        exact, pattern, text = line.rstrip("\n").split("\t")
        pattern = pattern.replace("&", "?")
        if exact == "0":
            pattern, text = pattern.upper(), text.upper()
        answers.write("1\n" if fnmatch.fnmatchcase(text, pattern) else "0\n")
