#pragma once
// The windows' key codes that key handlers of grids and boxes receive and compare.

namespace keys {

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
// The keypad's digits, 0 to 9 in a row.
constexpr int Numpad0 = 96;
constexpr int Numpad9 = 105;
// The function keys, F1 to F24 in a row.
constexpr int F1 = 112;
constexpr int F4 = 115;
// The sign keys of the main keyboard.
constexpr int Plus = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;

} // namespace keys
