#pragma once
// The windows' key codes that key handlers of grids and boxes receive and compare.

namespace keys {

constexpr int Enter = 13;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F4 = 115;

} // namespace keys
