// shot_table: measures how the duel plays. Prints the rival's hit rate per skill level and
// distance (seeded single throws of fresh matches, misses split into short and long), and the
// player's range for each angle and power of a pull. Run from a release build:
//   build/release/shot_table --throws 60
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <vector>

#include "tools/shot_table/ShotLab.h"

namespace {

// Parses the options, builds one ShotLab and runs two sweeps through it, each printing a Markdown
// table on stdout. The lab plays every throw in a newly started match, so a cell depends on its
// own arguments and seed. Rows are built as strings and printed once complete; errors thrown by
// the lab end the run in main with exit code 1. These names are indexed by skill level, so their
// order and count must match the range that --levels accepts.
const char* const kSkillNames[] = {"easy", "normal", "hard", "Robinhood"};

// A title and the head of a Markdown table: the first column, then one per value.
void printHead(const char* title, const char* first, const std::vector<float>& values,
               const char* unit) {
  // Angles 40 and 45 with unit " deg" give "| pull | 40 deg | 45 deg |" over "|---|---|---|".
  std::string head = fmt::format("| {} |", first), rule = "|---|";
  for (float v : values) {
    head += fmt::format(" {:g}{} |", v, unit);
    rule += "---|";
  }
  std::printf("%s\n\n%s\n%s\n", title, head.c_str(), rule.c_str());
}

void rivalTable(fletch::ShotLab& lab, const std::vector<int>& levels,
                const std::vector<float>& distances, int throws, uint64_t seed, bool list) {
  printHead("Rival: hit rate per distance (misses: s short of the player, l past him)", "level",
            distances, "");
  for (int level : levels) {
    std::string row = fmt::format("| {} |", kSkillNames[level]);
    for (size_t di = 0; di < distances.size(); ++di) {
      int hits = 0, shortOnes = 0, longOnes = 0, thrown = 0;
      for (int i = 0; i < throws; ++i) {
        // Spreads the seeds so that level, column and throw each shift them: seed 1, level 2,
        // second distance, first throw gives 1000003 + 200006 + 1009 = 1201018. The column's index
        // counts, not its distance, so reordering --distances changes the matches played.
        uint64_t s = seed * 1000003 + uint64_t(level) * 100003 + di * 1009 + uint64_t(i);
        fletch::RivalShot shot = lab.rivalThrow(level, distances[di], s);
        if (list)
          std::printf("%s at %g, wind %g: %s, %.2f past the player at chest height\n",
                      kSkillNames[level], double(distances[di]), double(shot.wind),
                      shot.hit ? "hit" : "miss", double(shot.pastBy));
        // A throw that never left the rival stays out of the divisor, so the percentage is of
        // throws actually made.
        if (!shot.thrown) continue;
        ++thrown;
        // Hits are tested first because pastBy is filled in for them too; a miss at exactly 0
        // counts as long.
        if (shot.hit)
          ++hits;
        else if (shot.pastBy < 0)
          ++shortOnes;
        else
          ++longOnes;
      }
      // Adding half the divisor rounds to the nearest per cent: 2 hits of 3 give (200 + 1) / 3 =
      // 67. With no throws made it shows 0.
      int pct = thrown ? (100 * hits + thrown / 2) / thrown : 0;
      row += fmt::format(" {}% ({}s {}l) |", pct, shortOnes, longOnes);
      std::fflush(stdout);
    }
    std::puts(row.c_str());
    std::fflush(stdout);
  }
  std::puts("");
}

void playerTable(fletch::ShotLab& lab, const std::vector<float>& angles,
                 const std::vector<float>& powers) {
  printHead("Player: where a throw comes down, units ahead", "pull", angles, " deg");
  for (float p : powers) {
    std::string row = fmt::format("| {:g}% |", p);
    for (float a : angles) {
      // One throw per cell is enough: playerThrow starts its match with a fixed skill and seed, so
      // --seed has no effect here. A dash marks a throw that did not land.
      fletch::PlayerShot shot = lab.playerThrow(a, p);
      row += shot.landed ? fmt::format(" {:.1f} |", shot.range) : std::string(" - |");
    }
    std::puts(row.c_str());
    std::fflush(stdout);
  }
  std::puts("");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Measures the rival's hit rate and the player's pull-to-range table."};
  int throws = 40;
  uint64_t seed = 1;
  std::string weapon;
  std::vector<int> levels{0, 1, 2, 3};
  std::vector<float> distances{15, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  std::vector<float> angles{40, 45, 50, 55, 60};
  std::vector<float> powers{15, 25, 35, 45, 55, 65, 75, 85, 100};
  bool rivalOnly = false, playerOnly = false, list = false;
  cli.add_option("--throws", throws, "rival throws per level and distance")
      ->check(CLI::Range(1, 100000));
  cli.add_option("--seed", seed, "first seed of the throws");
  cli.add_option("--weapon", weapon,
                 "one weapon for both archers (arrow, grenade, sword, axe, bomb); "
                 "default: the scene's deal");
  // The range check guards the unchecked lookup in kSkillNames.
  cli.add_option("--levels", levels, "rival skill levels: 0 easy, 1 normal, 2 hard, 3 Robinhood")
      ->check(CLI::Range(0, 3));
  cli.add_option("--distances", distances, "rival distances, units")->check(CLI::Range(5.0, 150.0));
  cli.add_option("--angles", angles, "player throw angles, degrees")->check(CLI::Range(1.0, 89.0));
  cli.add_option("--powers", powers, "player powers, per cent")->check(CLI::Range(15.0, 100.0));
  cli.add_flag("--rival-only", rivalOnly, "only the rival's table");
  cli.add_flag("--list", list, "also each rival throw: wind, hit or miss, where it struck");
  cli.add_flag("--player-only", playerOnly, "only the player's table");
  CLI11_PARSE(cli, argc, argv);
  try {
    // The weapon name is not checked while parsing; an unknown one throws when the first match
    // starts, after the table's head is printed.
    fletch::ShotLab lab(weapon);
    if (!playerOnly) rivalTable(lab, levels, distances, throws, seed, list);
    if (!rivalOnly) playerTable(lab, angles, powers);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shot_table: %s\n", e.what());
    return 1;
  }
  return 0;
}
