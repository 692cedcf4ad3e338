// The C++ types the page's bindings hand over, registered with embind at
// start-up. embind's own list registers every type a binding might use:
// 64-bit integers, wide and UTF-16 and UTF-32 strings, a typed array for
// every element type. Each registration brings its converter into the
// JavaScript loader, and the wide strings bring their own encoders. The
// bindings use none of those, so this file takes the place of that list
// (after emscripten's system/lib/embind/bind.cpp, MIT licence) and names only
// what they use. A type missing here makes every binding that uses it throw
// "unbound types" at its first call, which the bindings' tests would show.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

using namespace emscripten::internal;

template <typename T>
void RegisterInteger(const char* name) {
  _embind_register_integer(TypeID<T>::get(), name, sizeof(T), std::numeric_limits<T>::min(),
                           std::numeric_limits<T>::max());
}

template <typename T>
void RegisterFloat(const char* name) {
  _embind_register_float(TypeID<T>::get(), name, sizeof(T));
}

}  // namespace

extern "C" {

// What embind calls a type in its messages: without run-time type
// information, the address that stands for it. Written digit by digit:
// std::to_chars in base 16 would bring 0.1 kB of its own into the module.
EMSCRIPTEN_KEEPALIVE const char* __getTypeName(const void* type) {
  char text[2 + 2 * sizeof(void*) + 1] = "0x";
  auto address = reinterpret_cast<std::uintptr_t>(type);
  for (std::size_t i = 0; i < 2 * sizeof(void*); ++i) {
    text[2 + i] = "0123456789abcdef"[(address >> (4 * (2 * sizeof(void*) - 1 - i))) & 0xf];
  }
  text[sizeof text - 1] = '\0';
  return strdup(text);
}

EMSCRIPTEN_KEEPALIVE __attribute__((constructor)) void __embind_register_native_and_builtin_types() {
  _embind_register_void(TypeID<void>::get(), "void");
  _embind_register_bool(TypeID<bool>::get(), "bool", sizeof(bool), true, false);
  RegisterInteger<char>("char");
  RegisterInteger<int>("int");
  RegisterInteger<unsigned int>("unsigned int");
  RegisterInteger<long>("long");
  RegisterInteger<unsigned long>("unsigned long");
  RegisterFloat<float>("float");
  RegisterFloat<double>("double");
  _embind_register_std_string(TypeID<std::string>::get(), "std::string");
  _embind_register_emval(TypeID<emscripten::val>::get(), "emscripten::val");
  // A line's rectangles come as a view of the core's memory (Int32Array).
  _embind_register_memory_view(TypeID<emscripten::memory_view<int>>::get(), 4, "emscripten::memory_view<int>");
}

}  // extern "C"
