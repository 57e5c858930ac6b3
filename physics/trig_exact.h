#pragma once
// sin, cos and atan2 rounded to the nearest double through GNU MPFR, which rounds
// correctly at any precision: the answer wherever the quick evaluation cannot be sure
// of the last bit, and the measure that tests hold it to.

/// sin(x), cos(x) and atan2(y, x) rounded to nearest, subnormal results included; the
/// special values of C's functions (+-0, infinities, NaN).
double sinExact(double x);
double cosExact(double x);
double atan2Exact(double y, double x);

/// A value far more precise than a double, as the sum of three: hi is its nearest
/// double, mid the nearest double to the rest, lo to the rest after that.
struct ExactParts {
    double hi, mid, lo;
};
/// sin(pi * num / den), for the quick evaluation's table.
ExactParts sinOfPiTimes(double num, double den);
/// pi * num / den, for the steps angles are reduced by.
ExactParts piTimes(double num, double den);
/// atan(x), for the quick evaluation's table.
ExactParts atanParts(double x);
/// sin(x), cos(x) and atan2(y, x), for measuring the quick evaluation's error.
ExactParts sinParts(double x);
ExactParts cosParts(double x);
ExactParts atan2Parts(double y, double x);
