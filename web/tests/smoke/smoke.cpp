// A throwaway module that proves the web toolchain: strings both ways
// through embind, a C++ exception caught in C++ and handed to the page as
// data, and the 64-bit-significand float that the calculations use.
#include <emscripten/bind.h>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <limits>
#include <stdexcept>
#include <string>

namespace {

using Float = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<64, boost::multiprecision::digit_base_2>,
    boost::multiprecision::et_off>;

struct Outcome {
  bool ok = false;
  std::string text;
};

Float parse(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789.-+eE") != std::string::npos) {
    throw std::invalid_argument("“" + text + "” is not a number");
  }
  return Float(text);  // throws std::runtime_error on what is left, such as "1.2.3"
}

Outcome square(const std::string& text) {
  try {
    const Float x = parse(text);
    return {true, (x * x).str(std::numeric_limits<Float>::digits10)};
  } catch (const std::exception& e) {
    return {false, e.what()};
  }
}

std::string greet(const std::string& name) { return "Hello, " + name + "!"; }

int significandBits() { return std::numeric_limits<Float>::digits; }

}  // namespace

EMSCRIPTEN_BINDINGS(smoke) {
  emscripten::value_object<Outcome>("Outcome")
      .field("ok", &Outcome::ok)
      .field("text", &Outcome::text);
  emscripten::function("square", &square);
  emscripten::function("greet", &greet);
  emscripten::function("significandBits", &significandBits);
}
