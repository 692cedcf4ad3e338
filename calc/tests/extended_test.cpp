// The extended type against the machine's 80-bit hardware, which serves as the
// reference for both implementations on x86-64.
#include "calc/extended.h"
#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

namespace soakmark::calc {
namespace {

// True only for the 80-bit format: a 64-bit significand and a maximum exponent of 16384. Tests
// that need the hardware as reference skip themselves everywhere else.
constexpr bool kHardwareReference = LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384;

// Splits x so that x = significand × 2^exponent, with the top bit of the significand set. frexp
// gives f in [0.5, 1). Scaling by 2^64 makes f an integer, so 1 becomes 2^63 × 2^-63. Zero returns
// early with only its sign set.
ExtendedParts HardwareParts(long double x) {
  ExtendedParts parts;
  parts.negative = std::signbit(x);
  if (x == 0) return parts;
  int e = 0;
  const long double f = std::frexp(std::fabs(x), &e);
  parts.significand = static_cast<std::uint64_t>(std::ldexp(f, 64));
  parts.exponent = e - 64;
  return parts;
}

// Comparing bit patterns tells -0.0 from 0.0, which a plain == would not.
std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

TEST(Extended, ImplementationIsTheOneTheBuildAskedFor) {
#if defined(SOAKMARK_PORTABLE_EXTENDED)
  EXPECT_STREQ(ExtendedImplementation(), "cpp_bin_float");
#else
  // Without the portable switch, long double is chosen only where it is the reference format.
  EXPECT_STREQ(ExtendedImplementation(), kHardwareReference ? "long double" : "cpp_bin_float");
#endif
}

TEST(Extended, DecomposeAndComposeAreExactInverses) {
  const ExtendedParts cases[] = {
      {false, 0, 0},
      {true, 0, 0},
      {false, std::uint64_t{1} << 63, -63},            // 1
      {true, 0xFFFFFFFFFFFFFFFFull, 16383 - 63},        // the largest extended value, negated
      {false, 0xCCCCCCCCCCCCCCCDull, -70},              // 0.1 rounded
      {false, std::uint64_t{1} << 63, -16382 - 63},    // the smallest normal extended value
  };
  for (const ExtendedParts& parts : cases) {
    SCOPED_TRACE(parts.significand);
    // The round trip must give back identical parts, so every case is written with its top bit
    // set, or as a zero.
    EXPECT_EQ(Decompose(Compose(parts)), parts);
  }
}

// Rounding an extended value to a double, against the hardware conversion,
// across the normal, subnormal, underflow and overflow ranges.
TEST(Extended, RoundToDoubleMatchesTheHardwareConversion) {
  if (!kHardwareReference) GTEST_SKIP() << "needs an 80-bit long double as reference";
  std::mt19937_64 random(20261211);
  std::uniform_int_distribution<int> exponent(-1200, 1100);
  for (int i = 0; i < 200000; ++i) {
    ExtendedParts parts;
    parts.negative = (random() & 1) != 0;
    // The top bit is forced so that every significand is normalized.
    parts.significand = random() | (std::uint64_t{1} << 63);
    // Exercise ties and near-ties: clear some low bits now and then.
    if (i % 3 == 0) parts.significand &= ~((std::uint64_t{1} << (random() % 63)) - 1);
    // Bit 10 is the highest of the 11 bits a double drops from a 64-bit significand. Setting it
    // gives exact ties when the bits below are clear.
    if (i % 7 == 0) parts.significand |= std::uint64_t{1} << 10;
    // Since the significand is near 2^63, the value is near 2^-1200 to 2^1100. That spans past
    // both the subnormal floor and the overflow of a double.
    parts.exponent = exponent(random) - 63;
    // The 80-bit format reaches far beyond these exponents, so x holds the parts exactly, and its
    // cast to double is the reference.
    long double x = std::ldexp(static_cast<long double>(parts.significand), parts.exponent);
    if (parts.negative) x = -x;
    ASSERT_EQ(Bits(RoundToDouble(parts)), Bits(static_cast<double>(x)))
        << parts.significand << " * 2^" << parts.exponent;
  }
}

TEST(Extended, RoundToDoubleAtTheEdgesOfTheDoubleRange) {
  const std::uint64_t top = std::uint64_t{1} << 63;
  struct Case {
    const char* name;
    ExtendedParts parts;
    double expected;
  } cases[] = {
      {"largest double", {false, 0xFFFFFFFFFFFFF800ull, 1023 - 63}, DBL_MAX},
      {"just below the halfway point to 2^1024", {false, 0xFFFFFFFFFFFFFBFFull, 1023 - 63}, DBL_MAX},
      {"halfway to 2^1024 rounds to infinity", {false, 0xFFFFFFFFFFFFFC00ull, 1023 - 63}, INFINITY},
      {"smallest subnormal", {false, top, -1074 - 63}, 4.9406564584124654e-324},
      {"half the smallest subnormal ties to zero", {false, top, -1075 - 63}, 0.0},
      {"just over half the smallest subnormal", {false, top + 1, -1075 - 63}, 4.9406564584124654e-324},
      {"a quarter of the smallest subnormal", {false, top, -1076 - 63}, 0.0},
      {"negative tiny value keeps its sign", {true, top, -1200}, -0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For the first subnormal case, 2^63 × 2^(-1074-63) = 2^-1074. The last case expects -0.0,
    // which only the bit comparison tells from +0.0.
    EXPECT_EQ(Bits(RoundToDouble(c.parts)), Bits(c.expected));
  }
}

// Products, quotients, exp and log of the software type against the hardware.
TEST(Extended, ArithmeticRoundsLikeTheHardware) {
  if (!kHardwareReference) GTEST_SKIP() << "needs an 80-bit long double as reference";
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-2.0, 2.0);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int i = 0; i < 20000; ++i) {
    const double a = std::ldexp(mantissa(random), exponent(random));
    const double b = std::ldexp(mantissa(random), exponent(random));
    // A zero divisor is skipped so that the quotient stays finite.
    if (b == 0) continue;
    // Both operations must give the exact parts the hardware gives, not merely a close value.
    ASSERT_EQ(Decompose(Extended(a) * Extended(b)), HardwareParts(static_cast<long double>(a) * b)) << a << " * " << b;
    ASSERT_EQ(Decompose(Extended(a) / Extended(b)), HardwareParts(static_cast<long double>(a) / b)) << a << " / " << b;
  }
  std::uniform_real_distribution<double> volume(1e-6, 1e6);
  for (int i = 0; i < 2000; ++i) {
    const double v = volume(random);
    const long double reference = std::exp(0.3485L * std::log(static_cast<long double>(v)));
    const Extended ours = Exp(Extended(0.3485L) * Log(Extended(v)));
    const long double difference = std::fabs(static_cast<long double>(ToDouble(ours)) - static_cast<double>(reference));
    // The bound is four units of the last bit of a double at the reference's magnitude. ilogb
    // gives the exponent, and 52 fraction bits lie below it.
    ASSERT_LE(difference, 4 * std::ldexp(1.0L, std::ilogb(static_cast<double>(reference)) - 52)) << v;
  }
}

// ln 2 is where exp and log start from: both types hold it correctly rounded,
// the value the software type's library reads from its own decimal text.
TEST(Extended, LogOfTwoIsLn2CorrectlyRounded) {
  const ExtendedParts ln2 = {false, 0xB17217F7D1CF79ACull, -64};
  EXPECT_EQ(Decompose(Log(Extended(2))), ln2);
  EXPECT_EQ(Decompose(ExtendedConstant("0.69314718055994530941723212145817656807550013436025525412068")), ln2);
  // Exp applied to ln 2 must give back exactly 2.
  EXPECT_EQ(Decompose(Exp(Compose(ln2))), Decompose(Extended(2)));
#if !SOAKMARK_EXTENDED_IS_LONG_DOUBLE
  // Only the software type has a constructor from text. A longer decimal must still round to the
  // same parts.
  const Extended read("0.6931471805599453094172321214581765680755001343602552541206800094933936219696947");
  EXPECT_EQ(Decompose(read), ln2);
#endif
}

// The arcsine is what the wetted share's closed form rests on. Within two
// units of the last bit of the hardware's, odd, exact at 0 and π/2 at 1.
TEST(Extended, ArcsineAgreesWithTheHardware) {
  if (!kHardwareReference) GTEST_SKIP() << "needs an 80-bit long double as reference";
  const auto value = [](const Extended& x) {
    const ExtendedParts p = Decompose(x);
    // Rebuilds the result as a long double, which is exact on the reference format.
    const long double m = std::ldexp(static_cast<long double>(p.significand), p.exponent);
    return p.negative ? -m : m;
  };
  const auto check = [&](long double x) {
    const long double reference = std::asin(x);
    const long double ours = value(Asin(Compose(HardwareParts(x))));
    // One unit in the last place of a 64-bit significand at the reference's magnitude.
    const long double unit = std::ldexp(1.0L, std::ilogb(reference) - 63);
    ASSERT_LE(std::fabs(ours - reference), 2 * unit) << static_cast<double>(x);
  };
  // The points cover both neighbours of 0.5, tiny values where the arcsine is nearly x, and values
  // next to 1 where it grows steeply.
  const long double points[] = {0.5L, std::nextafter(0.5L, 0.0L), std::nextafter(0.5L, 1.0L), 1e-300L, 1e-10L,
                                0.1L, 0.7071067811865475244L, 0.99L, std::nextafter(1.0L, 0.0L), 1.0L};
  for (long double x : points) {
    check(x);
    // Checking -x as well tests that the function is odd.
    check(-x);
  }
  std::mt19937_64 random(11);
  std::uniform_real_distribution<long double> unit_interval(0.0L, 1.0L);
  for (int i = 0; i < 5000; ++i) check(unit_interval(random));
  EXPECT_EQ(Decompose(Asin(Extended(1))), HardwareParts(std::asin(1.0L)));
  EXPECT_EQ(Decompose(Asin(Extended(0))), ExtendedParts{});
  // The arcsine of negative zero keeps the negative sign.
  EXPECT_TRUE(Decompose(Asin(-Extended(0))).negative);
  // NaN never compares equal to itself, so this passes only when the result is NaN.
  EXPECT_NE(Asin(Extended(1.5)), Asin(Extended(1.5)));  // NaN outside [-1, 1]
}

}  // namespace
}  // namespace soakmark::calc
