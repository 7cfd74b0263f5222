#include "state/game_state.hpp"

#include <charconv>

namespace brassvane {

GameState game;

void ResetGameState() {
  game = GameState{};
}

namespace {

void AppendNumber(std::string& out, Counter value) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value.value());
  (void)ec;  // 24 characters always hold an int64_t
  out.append(digits, end);
}

void AppendLine(std::string& out, std::string_view label, Counter value) {
  out += '\n';
  out += label;
  AppendNumber(out, value);
}

}  // namespace

void CheckStats() {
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
}

void CombatStats() {
  // The level only ever rises to 2, and only when the combat sheet is rebuilt.
  if (game.experience >= 1000) game.level = 2;

  std::string& s = game.statsCombat;
  s.clear();
  s += "Name: ";
  s += game.PlayerName;
  AppendLine(s, "Hit Points: ", game.playerHP);
  AppendLine(s, "Level :", game.level);
  AppendLine(s, "Money: $", game.money);
  AppendLine(s, "Experience :", game.experience);
  AppendLine(s, "Bum Fights Left: ", game.bumfights);
}

}  // namespace brassvane
