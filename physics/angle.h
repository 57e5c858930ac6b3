#pragma once
// Angles as the game keeps them: radians in [0, 2 pi), with pi and 2 pi as fixed doubles.

/// pi as the double the game uses everywhere.
constexpr double PI = 3.141592653589793;
/// 2 pi as the double the game uses everywhere.
constexpr double TWO_PI = 6.283185307179586;

/// Angle reduced to [0, 2 pi) with fmod; a tiny negative angle may give exactly 2 pi.
double wrapAngle(double a);
