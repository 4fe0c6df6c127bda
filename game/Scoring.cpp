#include "game/Golf.h"

// The hole's result and the top scores arrive with the scoring code.

void Golf::holeFinished() { }

void Golf::fillResultPanel(Ref<String>) { }

void Golf::insertTopScore() { }

void Golf::showTopScores() { }
