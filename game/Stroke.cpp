#include "game/Golf.h"

// The stroke and scoring code: the strike, the ball's flight, the hole's
// result and the top scores. Nothing of the game reaches these yet: the swing
// meter ends at the one seam in the state table (Golf.cpp), where the swing
// would strike the ball, and only hitBall enters the flight state in which
// playGolferFrame moves the ball on.

void Golf::hitBall() { } // arrives with the stroke code

bool Golf::moveBall() { return false; } // arrives with the stroke code

void Golf::holeFinished() { } // arrives with the scoring code

void Golf::fillResultPanel(Ref<String>) { } // arrives with the scoring code

void Golf::insertTopScore() { } // arrives with the scoring code

void Golf::showTopScores() { } // arrives with the scoring code
