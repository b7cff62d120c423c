"""The track records' position fields: x87 80-bit extended values."""

import math


def extended(raw):
    """An x87 80-bit extended value, little-endian bytes, as a float."""
    mantissa = int.from_bytes(raw[:8], "little")
    head = int.from_bytes(raw[8:], "little")
    exponent = head & 0x7FFF
    value = math.ldexp(mantissa, exponent - 16383 - 63) if exponent else 0.0
    return -value if head & 0x8000 else value
