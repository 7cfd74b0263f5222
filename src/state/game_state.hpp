#pragma once

#include <string>

#include "state/counter.hpp"

namespace brassvane {

// The whole state of one game. There is exactly one instance, `game`; every screen
// reads and writes its counters directly.
struct GameState {
  Counter money = 1800;
  Counter days = 30;
  Counter level = 1;
  Counter bumfights = 25;
  Counter playerHP = 200;
  Counter condoms = 0;
  Counter diseases = 0;
  Counter experience = 0;
  Counter escorts = 0;
  Counter cocaines = 0;
  Counter fentanyl = 0;
  Counter LSD = 0;
  Counter offspring = 0;
  Counter childsupport = 0;
  Counter paragonRank = 0;
  Counter renegadeRank = 0;

  std::string PlayerName;
  std::string stats;
  std::string statsCombat;
};

inline constexpr Counter bumfightsTotal = 25;
inline constexpr Counter taxes = 500;

extern GameState game;

// Puts every counter and text back to its initial value (a fresh game).
void ResetGameState();

// Rebuilds `game.stats`, the player-stats sheet.
void CheckStats();

// Applies the level rule, then rebuilds `game.statsCombat`, the combat-stats sheet.
void CombatStats();

}  // namespace brassvane
