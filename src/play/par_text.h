// How the par is put in words, the same on both front ends: the number once
// proven, an honest range until then, and a position past solving said so.
#pragma once

#include <string>

#include "forms/texts.h"
#include "play/par.h"

namespace play {

// "5" once proven, "6～7" or "6以上" while open, "もう解けません" when no cut can solve
// it, "" before anything is known or once solved (the solved news says the rest).
std::string parText(const ParResult& result, const forms::TextTable& texts = forms::TextTable::builtIn());

}  // namespace play
