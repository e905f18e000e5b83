#pragma once
#include <QString>

// What a stock-out keeps for its customer beside the stock: the member's
// points (dd_fyb.jf) and the last sale prices (j_ckb). Only these functions
// write them; the stock-out save and delete and the stock-out return call
// them inside their own unit of work and open no transaction here.

// The points an amount earns under the ratio of the settings strjf1 (amount
// per step) and strjf2 (points per step): the whole part of the amount div
// the whole part of strjf1, times strjf2. 99.90 at "10"/"1" earns 9, at
// "10"/"0.5" 4.5; a negative amount (a return) gives the negative of the
// same. A first figure whose whole part is below 1 earns nothing, and so
// does an amount that is no finite number; amounts of any size are counted
// without overflow. A setting that is no number (inf, nan and 1e12 or more
// included) raises DbError naming it, before the caller writes.
double PointsEarned(double amount);

// Adds points to the customer's member row, or takes them back from it. A
// customer without a member row changes nothing and raises nothing.
void AddPoints(const QString& khbh, double points);
void TakeBackPoints(const QString& khbh, double points);

// The price at which a goods item last went to a customer. Remembering it
// replaces the customer's row for the goods: the price of the line's kind
// (per box on a whole-box line, else per piece) is set and the other kind's
// price becomes 0. LastSalePrice reads it.
struct LastPrice {
    QString khbh, khmc;       // customer
    QString spbh, spmc, xhgg; // goods
    double dj = 0;
    bool wholeBox = false;
};
void RememberLastPrice(const LastPrice& price);
