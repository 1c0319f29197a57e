#!/usr/bin/python3
"""The binary CGM walker on metafiles assembled by hand from ISO/IEC 8632-3:
a complete one is listed element by element, and each structural fault is
found."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cgm_walk  # noqa: E402

# Header words: class << 12 | id << 5 | length (31 = long form).
BEGIN_MF = bytes.fromhex("0022 0141")               # (0,1) 'A'
VDC_TYPE_REAL = bytes.fromhex("1062 0001")          # (1,3) real
BEGIN_PIC = bytes.fromhex("0063 0250 5100")         # (0,3) 'PQ' and its pad
BEGIN_BODY = bytes.fromhex("0080")                  # (0,4)
LINE_WIDTH = bytes.fromhex("5064 0001 8000")        # (5,3) 1.5
POLYLINE = bytes.fromhex("4030 0000 0000 0001 0000 0001 0000 0002 8000")  # (4,1) two points, fixed 16.16
END_PIC = bytes.fromhex("00A0")                     # (0,5)
END_MF = bytes.fromhex("0040")                      # (0,2)


def vdc_extent():
    # (2,6) with two points of 16.16 reals: (0, 0) (1.5, 1).
    return bytes.fromhex("20D0" "0000 0000 0000 0000 0001 8000 0001 0000")


def metafile(mdr_body=None, body=LINE_WIDTH + POLYLINE):
    mdr_body = vdc_extent() if mdr_body is None else mdr_body
    mdr = bytes.fromhex("119F") + len(mdr_body).to_bytes(2, "big") + mdr_body
    return BEGIN_MF + VDC_TYPE_REAL + mdr + BEGIN_PIC + BEGIN_BODY + body + END_PIC + END_MF


class WalkTest(unittest.TestCase):
    def test_listing(self):
        listing = cgm_walk.walk(bytes.fromhex("0000") + metafile())
        self.assertEqual(listing, [
            "BEGIN METAFILE 'A'",
            "VDC TYPE real",
            "  VDC EXTENT (0, 0) (1.5, 1)",
            "METAFILE DEFAULTS REPLACEMENT (1 elements)",
            "BEGIN PICTURE 'PQ'",
            "BEGIN PICTURE BODY",
            "LINE WIDTH 1.5",
            "POLYLINE (0, 1) (1, 2.5)",
            "END PICTURE",
            "END METAFILE",
        ])

    def test_negative_fixed_reals_and_floating_scale(self):
        body = (bytes.fromhex("5064 FFFF C000")              # LINE WIDTH -0.25
                + bytes.fromhex("2026 0001 4120 0000"))      # SCALING MODE metric 10.0
        listing = cgm_walk.walk(metafile(body=body))
        self.assertIn("LINE WIDTH -0.25", listing)
        self.assertIn("SCALING MODE metric 10 [41 20 00 00]", listing)

    def test_faults(self):
        good = metafile()
        cases = {
            "pad byte missing or not zero": good.replace(BEGIN_PIC, BEGIN_PIC[:-1] + b"\x07"),
            "runs past the end": good[:-4] + bytes.fromhex("5064"),
            "parameter bytes left over": good.replace(LINE_WIDTH, bytes.fromhex("5066 0001 8000 0000")),
            "parameters end early": good.replace(LINE_WIDTH, bytes.fromhex("5062 0001")),
            "no END METAFILE": good[:-2],
            "element after END METAFILE": good + END_MF,
            "outside a picture body": good.replace(BEGIN_BODY, b""),
        }
        for message, data in cases.items():
            with self.subTest(message):
                with self.assertRaises(cgm_walk.WalkError) as caught:
                    cgm_walk.walk(data)
                self.assertIn(message, str(caught.exception))

    def test_defaults_replacement_must_be_filled_exactly(self):
        # An element inside that runs past the replacement's own length.
        with self.assertRaises(cgm_walk.WalkError):
            cgm_walk.walk(metafile(mdr_body=vdc_extent()[:-4]))


if __name__ == "__main__":
    unittest.main()
