// Reads a fresh layout off a screenshot of the client area and prints the
// presses that solve it, one "x y" a line, by replaying the game core on the
// same layout with the test player. Exits non-zero when the picture is not a
// fresh six-block layout.
#include <QColor>
#include <QImage>

#include <cstdio>
#include <string>

#include "auto_player.h"
#include "forms/colours.h"
#include "forms/null_host.h"
#include "forms/random.h"
#include "game/form1.h"

int main(int argc, char* argv[]) {
  const bool checkOnly = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !checkOnly) {
    std::fprintf(stderr, "usage: plan_game [--check] CLIENT.png\n");
    return 2;
  }
  const QImage shot(QString::fromLocal8Bit(argv[argc - 1]));
  if (shot.width() != game::Form1::kClientWidth || shot.height() != game::Form1::kClientHeight) {
    std::fprintf(stderr, "plan_game: expected a %dx%d client area\n", game::Form1::kClientWidth,
                 game::Form1::kClientHeight);
    return 2;
  }

  forms::NullHost host;
  forms::ClockRandom random(1);
  game::Form1 form(host, random);
  form.Form_Resize(game::Form1::kClientWidth, game::Form1::kClientHeight);

  // Each colour's face fill spans its block's inside less the highlight and
  // the shade: two units in from each edge. Only the board's inside counts:
  // the light-yellow frame around it is a face colour too.
  const int boardLeft = static_cast<int>(form.boardLeft);
  const int boardTop = static_cast<int>(form.boardTop);
  const int boardRight = static_cast<int>(form.boardRight);
  const int boardBottom = static_cast<int>(form.boardBottom);
  float total = 0;
  for (int k = 0; k < 6; ++k) {
    const QRgb face = QColor::fromRgb(forms::displayRgb(k + 9)).rgb() | 0xFF000000U;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    for (int y = boardTop + 1; y < boardBottom; ++y) {
      for (int x = boardLeft + 1; x < boardRight; ++x) {
        if ((shot.pixel(x, y) | 0xFF000000U) != face) continue;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
      }
    }
    if (maxX < 0) {
      std::fprintf(stderr, "plan_game: no block of colour %d\n", k);
      return 1;
    }
    game::Block b{static_cast<float>(minX - 2), static_cast<float>(minY - 2), static_cast<float>(maxX + 2),
                  static_cast<float>(maxY + 2), static_cast<float>(k)};
    form.BlockTable(k + 1) = b;
    const float t1 = b.right != form.boardRight ? -1.0F : 0.0F;
    const float t2 = b.bottom != form.boardBottom ? -1.0F : 0.0F;
    form.ColourArea[static_cast<std::size_t>(k)] = ((b.right - b.left) + t1) * ((b.bottom - b.top) + t2);
    total += (b.right - b.left) * (b.bottom - b.top);
  }
  const float boardW = form.boardRight - form.boardLeft;
  const float boardH = form.boardBottom - form.boardTop;
  if (total != boardW * boardH) {
    std::fprintf(stderr, "plan_game: the six blocks do not tile the board (%g of %g)\n", total, boardW * boardH);
    return 1;
  }
  if (checkOnly) return 0;
  form.blockCount = 6;
  form.nextColour = 9;

  int presses = 0;
  // A refused press would repeat forever; a solve takes far fewer.
  while (host.solves == 0 && presses < 400) {
    const auto point = testing_support::nextCut(form);
    if (!point) break;
    form.Form_MouseDown(game::kLeftButton, 0, point->first, point->second);
    std::printf("%d %d\n", point->first, point->second);
    ++presses;
  }
  std::fprintf(stderr, "plan_game: %d presses, solved %s\n", presses, host.solves ? "yes" : "no");
  return host.solves == 1 ? 0 : 1;
}
