#include "calc/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#if !defined(__SIZEOF_INT128__)
#include <boost/multiprecision/cpp_int.hpp>
#endif

namespace soakmark::calc {

namespace {

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 U128;
#else
using U128 = boost::multiprecision::uint128_t;
#endif

// Decimal digits of the largest extended value (about 1.19e4932): an integer
// with more digits lies beyond the extended range.
constexpr std::int64_t kExtendedMaxDigits = 4933;
// Below 10^-4960 a value lies under the smallest extended value (about
// 3.6e-4951) whatever its digits.
constexpr std::int64_t kNegligibleDecimalExponent = -4960;
// Exponents in a text are read up to this size; anything larger is far beyond
// every range already and only has to keep its sign.
constexpr std::int64_t kExponentSaturation = std::int64_t{1} << 40;

// ---------------------------------------------------------------------------
// Natural numbers of any size, for the exact conversions far from 1: made
// from decimal digits, multiplied and divided by numbers below 2^32, shifted,
// and read bit by bit. That is all the conversions need, and it keeps a
// general big-integer library (and its string machinery) out of the program.

class Natural {
 public:
  explicit Natural(std::uint64_t v = 0) {
    if (v == 0) return;
    limbs_.push_back(static_cast<std::uint32_t>(v));
    if ((v >> 32) != 0) limbs_.push_back(static_cast<std::uint32_t>(v >> 32));
  }

  // The integer written by decimal digits (no sign, no point).
  static Natural FromDecimal(std::string_view digits) {
    Natural n;
    for (std::size_t start = 0; start < digits.size(); start += kDecimalChunk) {
      const std::string_view chunk = digits.substr(start, kDecimalChunk);
      std::uint32_t value = 0;
      std::uint32_t scale = 1;
      for (char c : chunk) {
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        scale *= 10;
      }
      n.MultiplyAdd(scale, value);
    }
    return n;
  }

  // × 5^n, in steps of 5^13 (the largest power of five below 2^32).
  void MultiplyByPowerOfFive(unsigned n) {
    for (; n >= 13; n -= 13) MultiplyAdd(1'220'703'125u, 0);
    std::uint32_t rest = 1;
    for (; n > 0; --n) rest *= 5;
    MultiplyAdd(rest, 0);
  }

  // ÷ 5^n, rounded down; true when a remainder was dropped. Dividing by the
  // factors one after another gives the same quotient as dividing by their
  // product, and a remainder of the whole division exactly when a step leaves
  // one.
  bool DivideByPowerOfFive(unsigned n) {
    bool remainder = false;
    for (; n >= 13; n -= 13) remainder |= DivideBy(1'220'703'125u) != 0;
    std::uint32_t rest = 1;
    for (; n > 0; --n) rest *= 5;
    remainder |= DivideBy(rest) != 0;
    return remainder;
  }

  // this × m + add.
  void MultiplyAdd(std::uint32_t m, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t v = std::uint64_t{limb} * m + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }

  // ÷ d, rounded down; returns the remainder. d must not be zero.
  std::uint32_t DivideBy(std::uint32_t d) {
    std::uint64_t remainder = 0;
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
      const std::uint64_t v = (remainder << 32) | *limb;
      *limb = static_cast<std::uint32_t>(v / d);
      remainder = v % d;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

  void ShiftLeft(int bits) {
    if (limbs_.empty() || bits <= 0) return;
    const int whole = bits / 32;
    const int part = bits % 32;
    if (part != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(whole), 0);
  }

  bool IsZero() const { return limbs_.empty(); }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(32 * (limbs_.size() - 1)) + 32 - std::countl_zero(limbs_.back());
  }

  bool Bit(int i) const {
    const auto limb = static_cast<std::size_t>(i / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1) != 0;
  }

  // Whether any of the bits below bit i is set.
  bool AnyBitBelow(int i) const {
    const auto whole = std::min(static_cast<std::size_t>(i / 32), limbs_.size());
    for (std::size_t k = 0; k < whole; ++k) {
      if (limbs_[k] != 0) return true;
    }
    const int part = i % 32;
    return part != 0 && whole < limbs_.size() && (limbs_[whole] & ((std::uint32_t{1} << part) - 1)) != 0;
  }

  // The 64 bits from bit `low` upwards.
  std::uint64_t BitsFrom(int low) const {
    std::uint64_t out = 0;
    for (int k = 0; k < 64; k += 32) {
      // The 32 bits from low + k: parts of two limbs.
      const int at = low + k;
      const auto limb = static_cast<std::size_t>(at / 32);
      const int shift = at % 32;
      std::uint64_t word = limb < limbs_.size() ? limbs_[limb] >> shift : 0;
      if (shift != 0 && limb + 1 < limbs_.size()) word |= std::uint64_t{limbs_[limb + 1]} << (32 - shift);
      out |= (word & 0xFFFF'FFFFu) << k;
    }
    return out;
  }

 private:
  static constexpr std::size_t kDecimalChunk = 9;

  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;  // least significant first, no zero at the top
};

// ---------------------------------------------------------------------------
// Rounding an integer to the 64-bit significand of the extended format.

int BitLength(std::uint64_t v) { return 64 - std::countl_zero(v); }

int BitLength(U128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? 64 + BitLength(high) : BitLength(static_cast<std::uint64_t>(v));
}
std::uint64_t BitsFrom(U128 v, int low) { return static_cast<std::uint64_t>(v >> low); }
bool Bit(U128 v, int i) { return ((v >> i) & 1) != 0; }
bool AnyBitBelow(U128 v, int i) { return (v & ((U128(1) << i) - 1)) != 0; }

int BitLength(const Natural& v) { return v.BitLength(); }
std::uint64_t BitsFrom(const Natural& v, int low) { return v.BitsFrom(low); }
bool Bit(const Natural& v, int i) { return v.Bit(i); }
bool AnyBitBelow(const Natural& v, int i) { return v.AnyBitBelow(i); }

// The extended value nearest to (x + a fraction) × 2^exponent, where `sticky`
// says that a nonzero fraction below the lowest bit of x was cut off. x has
// more than 64 bits whenever sticky is set, so the cut-off bits decide alone.
template <typename Int>
ExtendedParts RoundToSignificand(const Int& x, bool sticky, std::int64_t exponent) {
  ExtendedParts parts;
  const int bits = BitLength(x);
  if (bits == 0) return parts;
  if (bits <= 64) {
    parts.significand = BitsFrom(x, 0) << (64 - bits);
    parts.exponent = static_cast<int>(exponent - (64 - bits));
    return parts;
  }
  const int dropped = bits - 64;
  std::uint64_t kept = BitsFrom(x, dropped);
  // What is dropped is above half of the kept lowest bit when the half bit
  // and a bit below it are set, exactly half when only the half bit is.
  const bool half = Bit(x, dropped - 1);
  const bool below = AnyBitBelow(x, dropped - 1);
  if (half && (below || sticky || (kept & 1) != 0)) {
    ++kept;
    if (kept == 0) {  // carried out of the top bit
      kept = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  parts.significand = kept;
  parts.exponent = static_cast<int>(exponent + dropped);
  return parts;
}

bool WithinExtendedRange(const ExtendedParts& parts) {
  return parts.significand == 0 || parts.exponent + 63 <= kExtendedMaxTopBit;
}

std::uint64_t PowerOfFive(int n) {  // n <= 27
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 5;
  return p;
}

// (significand × 2^exponent) × 10^power, rounded once.
ExtendedParts ScaleByPowerOfTen(const ExtendedParts& n, std::int64_t power) {
  constexpr int kSmallPower = 27;  // 5^27 still fits in 63 bits
  if (power >= 0 && power <= kSmallPower) {
    const U128 x = U128(n.significand) * PowerOfFive(static_cast<int>(power));
    return RoundToSignificand(x, false, n.exponent + power);
  }
  if (power < 0 && power >= -kSmallPower) {
    // The dividend's top bit is 2^127 and the divisor is below 2^63, so the
    // quotient has more than 64 bits and the remainder only adds the sticky bit.
    const std::uint64_t divisor = PowerOfFive(static_cast<int>(-power));
    const U128 dividend = U128(n.significand) << 64;
    const U128 quotient = dividend / divisor;
    const bool sticky = dividend % divisor != 0;
    return RoundToSignificand(quotient, sticky, n.exponent - 64 + power);
  }
  const auto fives = static_cast<unsigned>(power >= 0 ? power : -power);
  Natural x(n.significand);
  if (power > 0) {
    x.MultiplyByPowerOfFive(fives);
    return RoundToSignificand(x, false, n.exponent + power);
  }
  // The dividend has one bit more than the divisor's bits above the
  // significand's, so the quotient has more than 64 bits.
  Natural five(1);
  five.MultiplyByPowerOfFive(fives);
  const int shift = five.BitLength() + 1;
  x.ShiftLeft(shift);
  const bool remainder = x.DivideByPowerOfFive(fives);
  return RoundToSignificand(x, remainder, std::int64_t{n.exponent} - shift + power);
}

// ---------------------------------------------------------------------------
// Reading a text.

struct ScannedNumber {
  bool negative = false;
  std::string_view integer_digits;
  std::string_view fraction_digits;
  std::int64_t exponent = 0;  // saturated
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TakeDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

void SkipSpaces(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
}

std::optional<ScannedNumber> Scan(std::string_view text, std::string_view separator) {
  ScannedNumber number;
  std::size_t pos = 0;
  SkipSpaces(text, pos);
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    number.negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t mantissa_start = pos;
  number.integer_digits = TakeDigits(text, pos);
  if (text.substr(pos).starts_with(separator)) {
    pos += separator.size();
    number.fraction_digits = TakeDigits(text, pos);
  }
  if (pos == mantissa_start) return std::nullopt;
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negative_exponent = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negative_exponent = text[pos] == '-';
      ++pos;
    }
    std::int64_t exponent = 0;
    for (char c : TakeDigits(text, pos)) {
      exponent = std::min(exponent * 10 + (c - '0'), kExponentSaturation);
    }
    number.exponent = negative_exponent ? -exponent : exponent;
  }
  SkipSpaces(text, pos);
  if (pos != text.size()) return std::nullopt;
  return number;
}

std::string_view StripLeadingZeros(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// The significant digits of integer and fraction digits taken together. The
// two runs are separated by the separator in the text, so when both hold
// significant digits they are copied into `storage`.
std::string_view JoinMantissa(std::string_view integer, std::string_view fraction, std::string& storage) {
  const std::string_view int_part = StripLeadingZeros(integer);
  if (int_part.empty()) return StripLeadingZeros(fraction);
  if (fraction.empty()) return int_part;
  storage.reserve(int_part.size() + fraction.size());
  storage.append(int_part);
  storage.append(fraction);
  return storage;
}

// ---------------------------------------------------------------------------
// Writing a number.

// A decimal value 0.d1 d2 ... dn × 10^exponent, d1 not zero; no digits is zero.
struct DecimalDigits {
  bool negative = false;
  std::array<char, 20> digit{};  // values 0 to 9
  int count = 0;
  int exponent = 0;
};

constexpr int kSignificantDigits = 18;

// Collects the first 19 significant digits of a decimal expansion and whether
// any nonzero digit follows them.
class DigitCollector {
 public:
  void Push(int d) {
    if (d == 0 && !started_) return;  // leading zeros
    started_ = true;
    if (result_.count < kSignificantDigits + 1) {
      result_.digit[result_.count++] = static_cast<char>(d);
    } else if (d != 0) {
      sticky_ = true;
    }
  }
  bool Full() const { return result_.count == kSignificantDigits + 1; }
  void SetSticky() { sticky_ = true; }
  bool Started() const { return started_; }

  // The value rounded to 18 significant digits, ties to even.
  DecimalDigits Rounded(bool negative, int exponent) {
    result_.negative = negative;
    result_.exponent = exponent;
    if (result_.count > kSignificantDigits) {
      const int next = result_.digit[kSignificantDigits];
      result_.count = kSignificantDigits;
      const bool odd = (result_.digit[kSignificantDigits - 1] & 1) != 0;
      if (next > 5 || (next == 5 && (sticky_ || odd))) RoundUp(result_);
    }
    return result_;
  }

  static void RoundUp(DecimalDigits& d) {
    int i = d.count - 1;
    while (i >= 0 && d.digit[i] == 9) d.digit[i--] = 0;
    if (i >= 0) {
      ++d.digit[i];
    } else {  // 99...9 became 100...0
      d.digit[0] = 1;
      d.count = std::max(d.count, 1);
      std::fill(d.digit.begin() + 1, d.digit.begin() + d.count, 0);
      ++d.exponent;
    }
  }

 private:
  DecimalDigits result_;
  bool started_ = false;
  bool sticky_ = false;
};

void PushDecimal(DigitCollector& out, std::string_view text) {
  for (char c : text) out.Push(c - '0');
}

// Digits of an integer below 2^128, most significant first, into buf; returns
// how many.
int IntegerDigits(U128 v, std::array<char, 40>& buf) {
  int n = 0;
  while (v > U128(UINT64_MAX)) {  // 128-bit division only while it is needed
    buf[n++] = static_cast<char>(static_cast<int>(v % 10));
    v /= 10;
  }
  auto small = static_cast<std::uint64_t>(v);
  do {
    buf[n++] = static_cast<char>(small % 10);
    small /= 10;
  } while (small != 0);
  std::reverse(buf.begin(), buf.begin() + n);
  return n;
}

// The decimal digits of a positive integer, most significant first: taken
// nine at a time by division.
std::string DecimalText(Natural v) {
  constexpr std::uint32_t kChunk = 1'000'000'000;  // 10^9
  constexpr int kChunkDigits = 9;
  std::vector<std::uint32_t> chunks;  // least significant first
  while (!v.IsZero()) chunks.push_back(v.DivideBy(kChunk));
  std::string text;
  text.reserve(chunks.size() * kChunkDigits);
  for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
    char digits[kChunkDigits];
    std::uint32_t c = *chunk;
    for (int i = kChunkDigits - 1; i >= 0; --i, c /= 10) digits[i] = static_cast<char>('0' + c % 10);
    int first = 0;
    if (chunk == chunks.rbegin()) {  // the leading chunk without its leading zeros
      while (first < kChunkDigits - 1 && digits[first] == '0') ++first;
    }
    text.append(digits + first, digits + kChunkDigits);
  }
  return text;
}

DecimalDigits ExactDigits(const ExtendedParts& parts) {
  DigitCollector out;
  if (parts.significand == 0) return out.Rounded(parts.negative, 0);
  const int e = parts.exponent;
  int integer_digit_count = 0;
  if (e >= 0 && e <= 64) {
    std::array<char, 40> buf{};
    integer_digit_count = IntegerDigits(U128(parts.significand) << e, buf);
    for (int i = 0; i < integer_digit_count; ++i) out.Push(buf[i]);
    return out.Rounded(parts.negative, integer_digit_count);
  }
  if (e < 0 && e >= -124) {
    // Integer part, then the fraction f / 2^-e one digit at a time; each step
    // keeps f below 2^-e, so f × 10 stays below 2^128.
    const int shift = -e;
    const U128 one = U128(1) << shift;
    const U128 whole = shift >= 64 ? U128(0) : U128(parts.significand >> shift);
    U128 fraction = U128(parts.significand) & (one - 1);
    int exponent = 0;
    if (whole != 0) {
      std::array<char, 40> buf{};
      integer_digit_count = IntegerDigits(whole, buf);
      for (int i = 0; i < integer_digit_count; ++i) out.Push(buf[i]);
      exponent = integer_digit_count;
    }
    while (fraction != 0 && !out.Full()) {
      fraction *= 10;
      const int d = static_cast<int>(fraction >> shift);
      fraction &= one - 1;
      if (!out.Started() && d == 0) --exponent;
      out.Push(d);
    }
    if (fraction != 0) out.SetSticky();
    return out.Rounded(parts.negative, exponent);
  }
  // Far from 1: exact big-integer arithmetic.
  Natural x(parts.significand);
  if (e > 0) {
    x.ShiftLeft(e);
    const std::string text = DecimalText(x);
    PushDecimal(out, text);
    return out.Rounded(parts.negative, static_cast<int>(text.size()));
  }
  // m × 2^e = m × 5^-e / 10^-e: the digits of m × 5^-e with the point -e
  // places from the right.
  x.MultiplyByPowerOfFive(static_cast<unsigned>(-e));
  const std::string text = DecimalText(x);
  PushDecimal(out, text);
  return out.Rounded(parts.negative, static_cast<int>(text.size()) + e);
}

// Rounds to `shown` digits, halves away from zero; fewer than one shown digit
// leaves zero or a single 1 one place up.
void RoundToShown(DecimalDigits& d, int shown) {
  if (d.count <= shown) return;
  if (shown < 0) {
    d.count = 0;
    return;
  }
  const bool up = d.digit[shown] >= 5;
  d.count = shown;
  if (!up) return;
  if (shown == 0) {
    d.digit[0] = 1;
    d.count = 1;
    ++d.exponent;
    return;
  }
  DigitCollector::RoundUp(d);
}

void DropTrailingZeros(DecimalDigits& d) {
  while (d.count > 0 && d.digit[d.count - 1] == 0) --d.count;
}

void AppendDigits(std::string& out, const DecimalDigits& d, int from, int to) {
  for (int i = from; i < to; ++i) out.push_back(static_cast<char>('0' + (i < d.count ? d.digit[i] : 0)));
}

void AppendExponent(std::string& out, int exponent, int min_width) {
  if (exponent < 0) out.push_back('-');
  std::string digits = std::to_string(exponent < 0 ? -static_cast<long>(exponent) : exponent);
  if (static_cast<int>(digits.size()) < min_width) out.append(min_width - digits.size(), '0');
  out.append(digits);
}

// d1, then the separator and the other digits when there are any, then "E".
void AppendScientificMantissa(std::string& out, const DecimalDigits& d, std::string_view separator) {
  AppendDigits(out, d, 0, 1);
  if (d.count > 1) {
    out.append(separator);
    AppendDigits(out, d, 1, d.count);
  }
  out.push_back('E');
}

}  // namespace

// ---------------------------------------------------------------------------

CalcError CalcError::Conversion(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 40);
  message.append("'").append(text).append("' is not a valid floating point value");
  return {Kind::Conversion, message};
}
CalcError CalcError::Overflow() { return {Kind::Overflow, "Floating point overflow"}; }
CalcError CalcError::DivisionByZero() { return {Kind::DivisionByZero, "Floating point division by zero"}; }
CalcError CalcError::InvalidOperation() { return {Kind::InvalidOperation, "Invalid floating point operation"}; }

DecimalSeparator DecimalSeparator::FromSetting(std::string_view utf8) {
  DecimalSeparator separator;
  if (utf8.empty() || utf8.size() > 4) return separator;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length != utf8.size()) return separator;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) return separator;
  }
  if (length == 1) {
    const char c = utf8[0];
    if (lead < 0x21 || lead == 0x7F || IsDigit(c) || c == '+' || c == '-' || c == 'e' || c == 'E') {
      return separator;
    }
  }
  std::copy(utf8.begin(), utf8.end(), separator.bytes_);
  separator.length_ = length;
  return separator;
}

std::optional<ExtendedParts> DecimalToExtended(std::string_view digits, std::int64_t power) {
  const auto count = static_cast<std::int64_t>(digits.size());
  if (count > kExtendedMaxDigits) return std::nullopt;
  ExtendedParts integer;
  if (count <= 19) {
    std::uint64_t n = 0;
    for (char c : digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    integer = RoundToSignificand(U128(n), false, 0);
  } else {
    integer = RoundToSignificand(Natural::FromDecimal(digits), false, 0);
    if (!WithinExtendedRange(integer)) return std::nullopt;
  }
  // The value lies in [10^(count - 1 + power), 10^(count + power)).
  if (count - 1 + power >= kExtendedMaxDigits) return std::nullopt;
  if (count + power < kNegligibleDecimalExponent) return ExtendedParts{};
  const ExtendedParts scaled = ScaleByPowerOfTen(integer, power);
  if (!WithinExtendedRange(scaled)) return std::nullopt;
  return scaled;
}

double ParseNumber(std::string_view text, const DecimalSeparator& separator) {
  const std::optional<ScannedNumber> scanned = Scan(text, separator.text());
  if (!scanned) throw CalcError::Conversion(text);
  std::string storage;
  const std::string_view digits = JoinMantissa(scanned->integer_digits, scanned->fraction_digits, storage);
  const double sign = scanned->negative ? -1.0 : 1.0;
  if (digits.empty()) return sign * 0.0;
  const std::int64_t power = scanned->exponent - static_cast<std::int64_t>(scanned->fraction_digits.size());
  std::optional<ExtendedParts> value = DecimalToExtended(digits, power);
  if (!value) throw CalcError::Conversion(text);
  value->negative = scanned->negative;
  const double result = RoundToDouble(*value);
  if (std::isinf(result)) throw CalcError::Overflow();
  return result;
}

std::string FormatNumber(NumberFormat format, const Extended& value, const DecimalSeparator& separator) {
  DecimalDigits d = ExactDigits(Decompose(value));
  if (format == NumberFormat::Fixed) {
    RoundToShown(d, std::min(d.exponent, kSignificantDigits));
  } else {
    RoundToShown(d, 2);
  }
  DropTrailingZeros(d);
  if (d.count == 0) return "0";

  std::string out;
  if (d.negative) out.push_back('-');
  if (format == NumberFormat::Fixed) {
    if (d.exponent <= kSignificantDigits) {
      AppendDigits(out, d, 0, d.exponent);
    } else {
      AppendScientificMantissa(out, d, separator.text());
      AppendExponent(out, d.exponent - 1, 1);
    }
    return out;
  }
  if (d.exponent >= -3 && d.exponent <= 0) {
    out.push_back('0');
    out.append(separator.text());
    out.append(static_cast<std::size_t>(-d.exponent), '0');
    AppendDigits(out, d, 0, d.count);
  } else if (d.exponent == 1) {
    AppendDigits(out, d, 0, 1);
    if (d.count > 1) {
      out.append(separator.text());
      AppendDigits(out, d, 1, 2);
    }
  } else if (d.exponent == 2) {
    AppendDigits(out, d, 0, 2);
  } else {
    AppendScientificMantissa(out, d, separator.text());
    AppendExponent(out, d.exponent - 1, 3);
  }
  return out;
}

Extended ExtendedConstant(std::string_view decimal) {
  const std::optional<ScannedNumber> scanned = Scan(decimal, ".");
  if (!scanned) throw std::invalid_argument("not a decimal constant: " + std::string(decimal));
  std::string storage;
  const std::string_view digits = JoinMantissa(scanned->integer_digits, scanned->fraction_digits, storage);
  ExtendedParts parts;
  if (!digits.empty()) {
    const std::int64_t power = scanned->exponent - static_cast<std::int64_t>(scanned->fraction_digits.size());
    const std::optional<ExtendedParts> value = DecimalToExtended(digits, power);
    if (!value) throw std::invalid_argument("beyond the extended range: " + std::string(decimal));
    parts = *value;
  }
  parts.negative = scanned->negative;
  return Compose(parts);
}

}  // namespace soakmark::calc
