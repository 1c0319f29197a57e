# Writes box.uiu: the records of box_records.uif as unformatted records,
# each framed by its byte count before and after (little-endian), names of
# 8 characters and 4-byte reals. Independent of the program's writer.
import struct
import sys


def record(data):
    return struct.pack('<i', len(data)) + data + struct.pack('<i', len(data))


def card(name, values):
    return record(name.ljust(8).encode('ascii') + struct.pack('<4f', *values))


out = b''
out += card('W1MOTION', [-4, 2, 2, 3])
out += card('WDRESREF', [-2, 4, 0, 0])
out += card('W1MOTION', [6, 2, 1, 0.5]) + card('', [0.25, 0.125, 0, 0])
out += card('W1MOTION', [6, 1, 3, 1.5]) + card('', [1.25, 1.125, 0, 0])
out += card('WDRESREF', [5, 2, 0, 3.14159274]) + card('', [0, 0, 0, 0])
out += card('GNODE', [1, 2, 3, 4])
out += card('IEND', [0, 0, 0, 0])
open(sys.argv[1], 'wb').write(out)
