#pragma once
#include <QString>

// A total of figures as they show. Each figure is rounded to the total's
// decimals by roundDecimals, as formatNumber shows it, and added as a whole
// number of its last place (cents for amounts), so that the total is the
// sum of the shown figures exactly, in any order and at any size. Doubles
// added one by one gather a tail no figure has: eight figures of
// 999999999999.99 and twenty-six of 0.01 add up to ...0.17 in doubles where
// the figures make ...0.18. Every footer and total of the program adds
// through it: the grids' footers, the sums of C++ loops, and SQL by the
// aggregate shownsum(x, places) (registerSqlFunctions).
class FigureTotal {
public:
    // Decimals from 0 to 21.
    explicit FigureTotal(int places = 2);

    // Adds v as it shows at the total's decimals; a figure that is no
    // finite number adds nothing, as an empty cell.
    void add(double v);
    // Adds v shown at `places` decimals times `times` shown at the total's
    // remaining decimals (a quantity in boxes times the pieces in a box).
    void addTimes(double v, int places, double times);
    // Adds another total of the same decimals.
    void add(const FigureTotal& other);

    int places() const { return places_; }
    bool isZero() const { return units_ == 0; }
    // The double nearest the total.
    double value() const;
    // The total in a display format ("0.00", "#,##0.00", "0.######"), its
    // digits written from the whole number, not from a double, rounded to
    // the format's last place as formatNumber rounds a figure; the empty
    // format shows value() as formatNumber does.
    QString text(const QString& format) const;

private:
    int places_;
    __int128 units_ = 0;  // the total in units of its last place
};
