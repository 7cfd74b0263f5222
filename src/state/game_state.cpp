#include "state/game_state.hpp"

#include <array>
#include <string>

#include "base/decimal.hpp"

namespace brassvane {

GameState game;

void ResetGameState() {
  game = GameState{};
}

namespace {

// One line of a status sheet: its label, and the counter whose value follows the label.
struct SheetLine {
  std::string_view label;
  Counter GameState::*counter;
};

// Each sheet is this table and nothing else: the text is built from it, and the memo below
// watches exactly its counters, so a counter shown is a counter watched.
constexpr std::array<SheetLine, 8> playerSheet{{{"Hit Points: ", &GameState::playerHP},
                                                {"Condoms: ", &GameState::condoms},
                                                {"Money: $", &GameState::money},
                                                {"Escorts:", &GameState::escorts},
                                                {"Cocaine (1 gram bags): ", &GameState::cocaines},
                                                {"Fentanyl (100/mg bags): ", &GameState::fentanyl},
                                                {"LSD (tabs): ", &GameState::LSD},
                                                {"Days Left: ", &GameState::days}}};

constexpr std::array<SheetLine, 5> combatSheet{{{"Hit Points: ", &GameState::playerHP},
                                                {"Level :", &GameState::level},
                                                {"Money: $", &GameState::money},
                                                {"Experience :", &GameState::experience},
                                                {"Bum Fights Left: ", &GameState::bumfights}}};

// What a sheet was last built from, and what it said. The menu and the street rebuild their
// sheet on every pass, mostly from the same values: then the text is left as it is.
template <std::size_t N>
class SheetMemo {
 public:
  // True when `sheet` still holds what was built from this name and these values.
  bool Holds(const std::array<Counter, N>& values, const std::string& sheet) const {
    return built_ && values == values_ && game.PlayerName == name_ && sheet == text_;
  }
  void Keep(const std::array<Counter, N>& values, const std::string& sheet) {
    values_ = values;
    name_ = game.PlayerName;
    text_ = sheet;
    built_ = true;
  }

 private:
  bool built_ = false;
  std::array<Counter, N> values_{};
  std::string name_;
  std::string text_;
};

// Builds `sheet` from its heading, the player's name and its table, unless the memo says it
// already holds that.
template <std::size_t N>
void BuildSheet(std::string_view heading, const std::array<SheetLine, N>& lines, SheetMemo<N>& memo,
                std::string& sheet) {
  std::array<Counter, N> values;
  for (std::size_t i = 0; i < N; ++i) values[i] = game.*lines[i].counter;
  if (memo.Holds(values, sheet)) return;
  sheet.clear();
  sheet += heading;
  sheet += game.PlayerName;
  for (std::size_t i = 0; i < N; ++i) {
    sheet += '\n';
    sheet += lines[i].label;
    AppendDecimal(sheet, values[i].value());
  }
  memo.Keep(values, sheet);
}

}  // namespace

void CheckStats() {
  static SheetMemo<playerSheet.size()> memo;
  BuildSheet("PLAYER STATS\n\nName \n", playerSheet, memo, game.stats);
}

void CombatStats() {
  // The level only ever rises to 2, and only when the combat sheet is rebuilt.
  if (game.experience >= 1000) game.level = 2;
  static SheetMemo<combatSheet.size()> memo;
  BuildSheet("Name: ", combatSheet, memo, game.statsCombat);
}

}  // namespace brassvane
