#pragma once
#include <QString>

// Rounds to n decimals, ties to even, deciding the tie on the exact binary
// value of v (0.375 is a tie and gives 0.38; 2.675 is stored below the tie
// and gives 2.67).
double RoundDec(double v, int n);
