// The page's game, for the exports beside the main ones.
#pragma once

#include "forms/random.h"
#include "game/form1.h"

namespace porteno::web {

// Nothing before the page started the game.
game::Form1* pageForm();
forms::ClockRandom& pageRandom();

}  // namespace porteno::web
