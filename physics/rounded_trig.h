#pragma once
// sin, cos and atan2 as the game computes them: the nearest double to the exact value,
// which is one and the same number on every IEEE-754 machine. The C library's functions
// differ between processors and library versions in the last bit, and one bit grows
// into a different match within a few thousand frames.

/// sin(x), cos(x) and atan2(y, x) rounded to nearest, with the special values of C's
/// functions; a NaN result is always the same quiet NaN.
double sinRounded(double x);
double cosRounded(double x);
double atan2Rounded(double y, double x);

/// The quick path alone: true, with the nearest double in out, where the estimate's
/// bound leaves no doubt of it; false where MPFR must answer.
bool sinQuick(double x, double& out);
bool cosQuick(double x, double& out);
bool atan2Quick(double y, double x, double& out);
