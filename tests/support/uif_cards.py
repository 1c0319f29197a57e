"""The results interface files of the end-to-end fixtures: each record is its
name in 8 columns followed by its words, the first of them the word count,
four to a card; the file ends with an IEND card. Formatted (.UIF), a card is
a line of 16.8E fields; unformatted (a name ending in .UIU, any case), a
record of the name and four 4-byte reals framed by its byte count."""
import struct


def record(records, name, *words):
    """Adds record NAME with WORDS, counted, to RECORDS."""
    records.append((name, [len(words) + 1.0] + [float(w) for w in words]))


def cards(records):
    """The cards of RECORDS and the closing IEND card: (name, four values)."""
    out = []
    for name, words in records:
        for k in range(0, max(len(words), 1), 4):
            card = list(words[k:k + 4])
            out.append((name if k == 0 else "", card + [0.0] * (4 - len(card))))
    out.append(("IEND", [0.0] * 4))
    return out


def write(path, records):
    if path.upper().endswith(".UIU"):
        with open(path, "wb") as out:
            for name, values in cards(records):
                data = name.ljust(8).encode("ascii") + struct.pack("<4f", *values)
                out.write(struct.pack("<i", len(data)) + data + struct.pack("<i", len(data)))
        return
    with open(path, "w") as out:
        for name, values in cards(records):
            out.write(name.ljust(8) + "".join("%16.8E" % v for v in values) + "\n")
