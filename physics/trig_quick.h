#pragma once
// The quick evaluation of sin, cos and atan2: a double-double estimate with a bound on
// its error, from IEEE basic operations alone, so that it is the same on every machine.
// Where the bound leaves no doubt about the nearest double, that double is the answer.

/// An estimate hi + lo of a value, within bound of it. Not ready where the argument
/// lies outside the range the estimate is made for; the caller then asks MPFR.
struct TrigEstimate {
    double hi = 0, lo = 0;
    double bound = 0;
    bool ready = false;
};

/// For 2^-27 <= |x| <= 2^10.
TrigEstimate sinEstimate(double x);
TrigEstimate cosEstimate(double x);
/// For x and y finite, neither 0, each between 2^-300 and 2^300 in size.
TrigEstimate atan2Estimate(double y, double x);

/// The largest argument the sine and cosine are estimated for; beyond it the argument's
/// reduction would need more of pi than the estimate keeps.
constexpr double SIN_ESTIMATE_LIMIT = 1024.0;
/// Below this size sin(x) rounds to x and cos(x) to 1.
constexpr double SIN_TINY = 7.450580596923828125e-9;  // 2^-27

/// The quick path alone: true, with the nearest double in out, where the estimate's
/// bound leaves no doubt of it; false where MPFR must answer.
bool sinQuick(double x, double& out);
bool cosQuick(double x, double& out);
bool atan2Quick(double y, double x, double& out);

/// sin(x) and cos(x) from one reduction of x: SIN_DECIDED and COS_DECIDED say which of
/// the two the quick path answered.
constexpr unsigned SIN_DECIDED = 1, COS_DECIDED = 2;
unsigned sinCosQuick(double x, double& sinOut, double& cosOut);
