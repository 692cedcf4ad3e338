// One converter from the core's values to JavaScript values, for the
// page's bindings and the site's build: a value is declared once as the
// fields the page reads (`Fields(Of<T>)`), and `Js` turns it, and anything
// holding it, into a JavaScript value.
#pragma once

#include <emscripten/val.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "chart/navigator.h"
#include "chart/scene.h"
#include "session/design.h"
#include "web/core/css.h"

namespace soakmark::web {

using emscripten::val;

// A field of an answer as the page reads it: a member, a function of the
// value, or a constant (an item's kind).
template <class Get>
struct Field {
  const char* name;
  Get get;
};
template <class Get>
Field(const char*, Get) -> Field<Get>;

template <class T>
struct Of {};  // names the type whose fields `Fields` declares

// The converter: a declared value becomes an object of its fields, an empty
// optional or a null pointer null, a sequence an Array, a variant what it
// holds; anything else as embind converts it. All are declared before any
// is defined, so that each finds the others whatever it holds.
template <class T>
val Js(const T& x);
template <class T>
val Js(const T* x);
template <class T>
val Js(const std::optional<T>& x);
template <class T, std::size_t N>
val Js(const std::array<T, N>& xs);
template <class T>
val Js(const std::vector<T>& xs);
template <class... T>
val Js(const std::variant<T...>& x);
inline val Js(std::string_view text) { return val(std::string(text)); }
inline val Js(const char* text) { return val(text); }
[[gnu::noinline]] inline val Js(const chart::Rgb& colour) { return val(Css(colour)); }

template <class T>
val Js(const T* x) {
  return x ? Js(*x) : val::null();
}
template <class T>
val Js(const std::optional<T>& x) {
  return x ? Js(*x) : val::null();
}
template <class Sequence>
val JsArray(const Sequence& xs) {
  val out = val::array();
  for (const auto& x : xs) out.call<void>("push", Js(x));
  return out;
}
template <class T, std::size_t N>
val Js(const std::array<T, N>& xs) {
  return JsArray(xs);
}
template <class T>
val Js(const std::vector<T>& xs) {
  return JsArray(xs);
}
template <class... T>
val Js(const std::variant<T...>& x) {
  return std::visit([](const auto& held) { return Js(held); }, x);
}

template <class T, class Get>
decltype(auto) Read(const T& x, const Get& get) {
  if constexpr (std::is_member_object_pointer_v<Get>) {
    return (x.*get);
  } else if constexpr (std::is_invocable_v<Get, const T&>) {
    return get(x);
  } else {
    return get;
  }
}

// A number, a truth or a text is set as it is; anything else converted.
template <class V>
void Put(val& out, const char* name, const V& value) {
  if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
    out.set(name, value);
  } else {
    out.set(name, Js(value));
  }
}

// Not inlined: each value's converter is made once, however many hold it.
template <class T>
[[gnu::noinline]] val Js(const T& x) {
  if constexpr (requires { Fields(Of<T>{}); }) {
    val out = val::object();
    static constexpr auto kFields = Fields(Of<T>{});
    std::apply([&](const auto&... field) { (Put(out, field.name, Read(x, field.get)), ...); }, kFields);
    return out;
  } else {
    return val(x);
  }
}

// The shapes every answer is made of. A box of the design or of a device's pixels: its left, top, width, height.
template <class Box>
constexpr auto BoxFields() {
  return std::tuple{Field{"left", &Box::left}, Field{"top", &Box::top}, Field{"width", &Box::width},
                    Field{"height", &Box::height}};
}
constexpr auto Fields(Of<session::design::Rect>) { return BoxFields<session::design::Rect>(); }
constexpr auto Fields(Of<chart::DeviceRect>) { return BoxFields<chart::DeviceRect>(); }
constexpr auto Fields(Of<chart::Point>) { return std::tuple{Field{"x", &chart::Point::x}, Field{"y", &chart::Point::y}}; }
constexpr auto Fields(Of<chart::Band>) {
  return std::tuple{Field{"from", &chart::Band::from}, Field{"to", &chart::Band::to}};
}
constexpr auto Fields(Of<chart::Font>) {
  return std::tuple{Field{"size", &chart::Font::pixel_size}, Field{"bold", &chart::Font::bold}};
}

}  // namespace soakmark::web
