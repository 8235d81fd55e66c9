// The page's game, for the exports beside the main ones.
#pragma once

#include "forms/random.h"
#include "game/form1.h"
#include "play/par_follow.h"
#include "play/play.h"

namespace porteno::web {

// Nothing before the page started the game.
game::Form1* pageForm();
forms::ClockRandom& pageRandom();
// What is known of the par of the position in play.
const play::ParFollow& pagePar();
play::Play* pagePlay();

}  // namespace porteno::web
