#pragma once
// Bringing one coordinate back into the playing area, in constant time.

/// v brought into [0, size) (size > 0, world units) as the game has always done it: by
/// adding size while v is negative, then taking size off while v is size or more. The
/// result is that of those additions and subtractions, worked out with one fmod: for a
/// finite v of magnitude below 2^60 every step but the last addition is exact, so the
/// same bits come out. A value that is not finite is returned as it is.
double wrapCoordinate(double v, double size);
