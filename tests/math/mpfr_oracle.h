// The reference the project's elementary functions are checked against:
// MPFR at 53 bits with the exponent range of doubles, rounded to nearest,
// so each answer is the double nearest the exact value (subnormals
// included). Used by test tools only; the product never links MPFR.
#pragma once

#include <mpfr.h>

namespace gc::oracle {

class Mpfr {
 public:
  Mpfr() {
    // The double format: 53 bits, exponents from subnormal 2^-1074 to 2^1024.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_inits2(53, x_, y_, r_, static_cast<mpfr_ptr>(nullptr));
  }
  ~Mpfr() { mpfr_clears(x_, y_, r_, static_cast<mpfr_ptr>(nullptr)); }
  Mpfr(const Mpfr&) = delete;
  Mpfr& operator=(const Mpfr&) = delete;

  using Unary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  using Binary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

  // f(a) correctly rounded to a double.
  double Of(Unary f, double a) {
    mpfr_set_d(x_, a, MPFR_RNDN);
    const int t = f(r_, x_, MPFR_RNDN);
    mpfr_subnormalize(r_, t, MPFR_RNDN);
    return mpfr_get_d(r_, MPFR_RNDN);
  }
  double Of(Binary f, double a, double b) {
    mpfr_set_d(x_, a, MPFR_RNDN);
    mpfr_set_d(y_, b, MPFR_RNDN);
    const int t = f(r_, x_, y_, MPFR_RNDN);
    mpfr_subnormalize(r_, t, MPFR_RNDN);
    return mpfr_get_d(r_, MPFR_RNDN);
  }

 private:
  mpfr_t x_, y_, r_;
};

}  // namespace gc::oracle
