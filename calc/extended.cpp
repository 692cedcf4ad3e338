#include "calc/extended.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace soakmark::calc {

const char* ExtendedImplementation() {
#if SOAKMARK_EXTENDED_IS_LONG_DOUBLE
  return "long double";
#else
  return "cpp_bin_float";
#endif
}

#if SOAKMARK_EXTENDED_IS_LONG_DOUBLE

ExtendedParts Decompose(const Extended& x) {
  ExtendedParts parts;
  parts.negative = std::signbit(x);
  if (x == 0) return parts;
  int exp2 = 0;
  const long double fraction = std::frexp(std::fabs(x), &exp2);  // in [0.5, 1)
  parts.significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  parts.exponent = exp2 - 64;
  return parts;
}

Extended Compose(const ExtendedParts& parts) {
  const long double magnitude =
      std::ldexp(static_cast<long double>(parts.significand), parts.exponent);
  return parts.negative ? -magnitude : magnitude;
}

Extended Log(const Extended& x) { return std::log(x); }
Extended Exp(const Extended& x) { return std::exp(x); }
Extended Sqrt(const Extended& x) { return std::sqrt(x); }
Extended Asin(const Extended& x) { return std::asin(x); }

#else

ExtendedParts Decompose(const Extended& x) {
  ExtendedParts parts;
  parts.negative = boost::multiprecision::signbit(x) != 0;
  if (x == 0) return parts;
  int exp2 = 0;
  const Extended fraction = boost::multiprecision::frexp(boost::multiprecision::abs(x), &exp2);
  parts.significand = boost::multiprecision::ldexp(fraction, 64).convert_to<std::uint64_t>();
  parts.exponent = exp2 - 64;
  return parts;
}

Extended Compose(const ExtendedParts& parts) {
  const Extended magnitude = boost::multiprecision::ldexp(Extended(parts.significand), parts.exponent);
  return parts.negative ? Extended(-magnitude) : magnitude;
}

// ln 2 rounded to the 64-bit significand: 0.B17217F7D1CF79AB|C9E… rounds up.
const ExtendedParts kLn2 = {false, 0xB17217F7D1CF79ACu, -64};

}  // namespace soakmark::calc

template <>
void boost::multiprecision::default_ops::calc_log2<soakmark::calc::Extended::backend_type>(
    soakmark::calc::Extended::backend_type& num, unsigned /*digits: always the type's own*/) {
  num = soakmark::calc::Compose(soakmark::calc::kLn2).backend();
}

namespace soakmark::calc {

Extended Log(const Extended& x) { return boost::multiprecision::log(x); }
Extended Exp(const Extended& x) { return boost::multiprecision::exp(x); }
Extended Sqrt(const Extended& x) { return boost::multiprecision::sqrt(x); }
namespace {

// The series of the arcsine of x in [0, 1/2] after its first term,
//   asin x − x = (1/2) x³/3 + (1·3)/(2·4) x⁵/5 + …,
// whose terms fall at least fourfold each: about 33 of them reach the last
// bit. The sum is at most a twentieth of x, so its rounding errors stay far
// below x's last bit. (The library's own arcsine starts from the platform's
// long double, which is a 128-bit software type on some targets and would
// bring that whole arithmetic along.)
Extended AsinTail(const Extended& x) {
  const Extended x2 = x * x;
  Extended power = x;  // (1·3·…·(2n−1))/(2·4·…·2n) x^(2n+1)
  Extended tail = 0;
  const Extended last_bit = boost::multiprecision::ldexp(x, -66);
  for (int n = 1; n < 64; ++n) {
    power *= x2 * (2 * n - 1) / (2 * n);
    const Extended term = power / (2 * n + 1);
    if (term <= last_bit) break;
    tail += term;
  }
  return tail;
}

}  // namespace

Extended Asin(const Extended& x) {
  if (boost::multiprecision::signbit(x)) return -Asin(-x);
  if (!(x <= 1)) return std::numeric_limits<Extended>::quiet_NaN();
  if (x <= Extended(0.5)) return x + AsinTail(x);
  // Above 1/2: asin x = π/2 − 2 asin s with s = sqrt((1 − x)/2), where 1 − x
  // is exact. π/2 is carried in two parts, so that its rounding does not
  // reach the result.
  const Extended half_pi = Compose({false, 0xC90FDAA22168C235u, -63});
  const Extended half_pi_rest = Compose({true, 0xECE675D1FC8F8CBBu, -129});  // π/2 − half_pi
  const Extended s = Sqrt((1 - x) / 2);
  return (half_pi - 2 * s) + (half_pi_rest - 2 * AsinTail(s));
}

#endif

double RoundToDouble(const ExtendedParts& parts) {
  const double sign = parts.negative ? -1.0 : 1.0;
  if (parts.significand == 0) return sign * 0.0;
  // The value is m × 2^e with the top bit of m at 2^63, so it lies in
  // [2^top, 2^(top + 1)). A double keeps 53 bits down to 2^-1022 and fewer
  // below, its lowest bit never under 2^-1074.
  const int top = parts.exponent + 63;
  const int lowest_kept = std::max(top - 52, -1074);
  const int dropped = lowest_kept - parts.exponent;  // bits of m below the kept ones, 11 or more
  if (dropped > 64) return sign * 0.0;               // less than half the smallest subnormal
  std::uint64_t kept = dropped == 64 ? 0 : parts.significand >> dropped;
  const std::uint64_t rest = dropped == 64 ? parts.significand
                                           : parts.significand & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  // kept has at most 54 bits here, so the conversion is exact; ldexp is exact
  // or overflows to an infinity.
  return sign * std::ldexp(static_cast<double>(kept), lowest_kept);
}

}  // namespace soakmark::calc
