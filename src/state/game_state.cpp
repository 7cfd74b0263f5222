#include "state/game_state.hpp"

#include <array>
#include <string>

#include "console/decimal.hpp"

namespace brassvane {

GameState game;

void ResetGameState() {
  game = GameState{};
}

namespace {

void AppendLine(std::string& out, std::string_view label, Counter value) {
  out += '\n';
  out += label;
  AppendDecimal(out, value.value());
}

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

}  // namespace

void CheckStats() {
  static SheetMemo<8> memo;
  const std::array<Counter, 8> values{game.playerHP, game.condoms,  game.money, game.escorts,
                                      game.cocaines, game.fentanyl, game.LSD,   game.days};
  if (memo.Holds(values, game.stats)) return;
  std::string& s = game.stats;
  s.clear();
  s += "PLAYER STATS\n\nName \n";
  s += game.PlayerName;
  AppendLine(s, "Hit Points: ", game.playerHP);
  AppendLine(s, "Condoms: ", game.condoms);
  AppendLine(s, "Money: $", game.money);
  AppendLine(s, "Escorts:", game.escorts);
  AppendLine(s, "Cocaine (1 gram bags): ", game.cocaines);
  AppendLine(s, "Fentanyl (100/mg bags): ", game.fentanyl);
  AppendLine(s, "LSD (tabs): ", game.LSD);
  AppendLine(s, "Days Left: ", game.days);
  memo.Keep(values, s);
}

void CombatStats() {
  // The level only ever rises to 2, and only when the combat sheet is rebuilt.
  if (game.experience >= 1000) game.level = 2;

  static SheetMemo<5> memo;
  const std::array<Counter, 5> values{game.playerHP, game.level, game.money, game.experience,
                                      game.bumfights};
  if (memo.Holds(values, game.statsCombat)) return;
  std::string& s = game.statsCombat;
  s.clear();
  s += "Name: ";
  s += game.PlayerName;
  AppendLine(s, "Hit Points: ", game.playerHP);
  AppendLine(s, "Level :", game.level);
  AppendLine(s, "Money: $", game.money);
  AppendLine(s, "Experience :", game.experience);
  AppendLine(s, "Bum Fights Left: ", game.bumfights);
  memo.Keep(values, s);
}

}  // namespace brassvane
