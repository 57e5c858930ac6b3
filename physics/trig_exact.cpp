#include "physics/trig_exact.h"

#include <mpfr.h>

namespace {

/// Bits of the values the tables and the error measures are made from: more than the
/// three doubles of ExactParts hold (at least 159 bits).
constexpr int PRECISE_BITS = 200;

/// An MPFR number for the length of one call.
class Number {
public:
    explicit Number(int bits) { mpfr_init2(value_, bits); }
    ~Number() { mpfr_clear(value_); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_ptr get() { return value_; }

private:
    mpfr_t value_;
};

/// MPFR's exponent range set to a double's while one result is rounded, so that a
/// result below the normal range is rounded once, to the subnormal double it becomes.
class DoubleRange {
public:
    DoubleRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    ~DoubleRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    DoubleRange(const DoubleRange&) = delete;
    DoubleRange& operator=(const DoubleRange&) = delete;

private:
    mpfr_exp_t emin_, emax_;
};

template <class F>
double rounded(double x, F f) {
    DoubleRange range;
    Number a(53), r(53);
    mpfr_set_d(a.get(), x, MPFR_RNDN);
    int inexact = f(r.get(), a.get(), MPFR_RNDN);
    inexact = mpfr_subnormalize(r.get(), inexact, MPFR_RNDN);
    return mpfr_get_d(r.get(), MPFR_RNDN);
}

ExactParts parts(mpfr_ptr v) {
    Number rest(PRECISE_BITS);
    ExactParts p;
    p.hi = mpfr_get_d(v, MPFR_RNDN);
    mpfr_sub_d(rest.get(), v, p.hi, MPFR_RNDN);
    p.mid = mpfr_get_d(rest.get(), MPFR_RNDN);
    mpfr_sub_d(rest.get(), rest.get(), p.mid, MPFR_RNDN);
    p.lo = mpfr_get_d(rest.get(), MPFR_RNDN);
    return p;
}

template <class F>
ExactParts precise(double x, F f) {
    Number a(53), r(PRECISE_BITS);
    mpfr_set_d(a.get(), x, MPFR_RNDN);
    f(r.get(), a.get(), MPFR_RNDN);
    return parts(r.get());
}

void setPiTimes(mpfr_ptr r, double num, double den) {
    mpfr_const_pi(r, MPFR_RNDN);
    mpfr_mul_d(r, r, num, MPFR_RNDN);
    mpfr_div_d(r, r, den, MPFR_RNDN);
}

}  // namespace

double sinExact(double x) { return rounded(x, mpfr_sin); }

double cosExact(double x) { return rounded(x, mpfr_cos); }

double atan2Exact(double y, double x) {
    DoubleRange range;
    Number a(53), b(53), r(53);
    mpfr_set_d(a.get(), y, MPFR_RNDN);
    mpfr_set_d(b.get(), x, MPFR_RNDN);
    int inexact = mpfr_atan2(r.get(), a.get(), b.get(), MPFR_RNDN);
    inexact = mpfr_subnormalize(r.get(), inexact, MPFR_RNDN);
    return mpfr_get_d(r.get(), MPFR_RNDN);
}

ExactParts sinOfPiTimes(double num, double den) {
    Number r(PRECISE_BITS);
    setPiTimes(r.get(), num, den);
    mpfr_sin(r.get(), r.get(), MPFR_RNDN);
    return parts(r.get());
}

ExactParts piTimes(double num, double den) {
    Number r(PRECISE_BITS);
    setPiTimes(r.get(), num, den);
    return parts(r.get());
}

ExactParts atanParts(double x) { return precise(x, mpfr_atan); }

ExactParts sinParts(double x) { return precise(x, mpfr_sin); }

ExactParts cosParts(double x) { return precise(x, mpfr_cos); }

ExactParts atan2Parts(double y, double x) {
    Number a(53), b(53), r(PRECISE_BITS);
    mpfr_set_d(a.get(), y, MPFR_RNDN);
    mpfr_set_d(b.get(), x, MPFR_RNDN);
    mpfr_atan2(r.get(), a.get(), b.get(), MPFR_RNDN);
    return parts(r.get());
}
