/*
 * Implements the SQL functions that registerSqlFunctions binds on one SQLite handle. The text
 * helpers read each argument as a UTF-8 QString and return a UTF-8 copy. The aggregate shownsum
 * keeps a FigureTotal in SQLite's per-group memory. A process-wide list fills up through
 * addNumberFunction, and its entries are bound after the built-ins on each handle registered
 * later. Every function is registered with SQLITE_UTF8 | SQLITE_DETERMINISTIC.
 */
#include "platform/db/sqlfunctions.h"
#include "platform/db/figuretotal.h"
#include "platform/db/numberformat.h"

#include <QString>
#include <sqlite3.h>

#include <cstring>
#include <type_traits>
#include <vector>

namespace {
QString textArg(sqlite3_value* v)
{
    // SQL NULL gives a null pointer here, and so a null QString.
    const unsigned char* t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is freed when this returns.
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

void fnIif(sqlite3_context* ctx, int, sqlite3_value** a)
{
    // The condition is true only for a non-NULL value that reads as a nonzero number; text such as
    // 'abc' reads 0.0 and picks a[2].
    bool cond = sqlite3_value_type(a[0]) != SQLITE_NULL && sqlite3_value_double(a[0]) != 0.0;
    sqlite3_result_value(ctx, cond ? a[1] : a[2]);
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts as 2.
    sqlite3_result_int(ctx, textArg(a[0]).size());
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(a[0]).left(sqlite3_value_int(a[1])));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(a[0]).right(sqlite3_value_int(a[1])));
}

void fnMid(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString s = textArg(a[0]);
    // Positions are 1-based: mid('abcdef', 2, 3) gives start 1 and "bcd". A start of 0 or less is
    // clamped to the first character, and a len of -1 takes the rest.
    int start = sqlite3_value_int(a[1]) - 1;
    int len = n > 2 ? sqlite3_value_int(a[2]) : -1;
    resultText(ctx, s.mid(qMax(0, start), len));
}

// Leading number of a text, 0 when none.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** a)
{
    QString s = textArg(a[0]).trimmed();
    int i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    // For " -12.5kg" the scan stops at 'k', giving -12.5. For "abc" it keeps "", which converts to
    // 0.
    while (i < s.size() && (s[i].isDigit() || s[i] == '.'))
        ++i;
    sqlite3_result_double(ctx, s.left(i).toDouble());
}

void fnNz(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    // With one argument, NULL becomes 0; with two, it becomes the second argument as given.
    if (sqlite3_value_type(a[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, a[0]);
    else if (n > 1)
        sqlite3_result_value(ctx, a[1]);
    else
        sqlite3_result_int(ctx, 0);
}

void fnUcase(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(a[0]).toUpper());
}

void fnLcase(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(a[0]).toLower());
}
// rounddec(x, n): x rounded to n decimals as every shown figure is rounded
// (roundDecimals), so that sum(rounddec(je,2)) adds amounts as they show.
void fnRounddec(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, roundDecimals(sqlite3_value_double(a[0]), sqlite3_value_int(a[1])));
}
// shownsum(x, n): the total of x over the rows as each shows rounded to n
// decimals, added exactly (FigureTotal); NULL values add nothing, and
// without any value the total is NULL, as sum()'s.
// SQLite's memory for the state is aligned for a double only: the total
// is copied out and back.
struct ShownSumState {
    // Stays false until the first non-NULL row, so total holds no FigureTotal before then.
    bool any;  // sqlite zeroes the state it hands out first
    unsigned char total[sizeof(FigureTotal)];
};
static_assert(std::is_trivially_copyable_v<FigureTotal>);

void fnShownSumStep(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return;
    // Asked for only on a non-NULL row, so a group of NULLs never allocates and the final step
    // returns NULL.
    auto* s = static_cast<ShownSumState*>(sqlite3_aggregate_context(ctx, int(sizeof(ShownSumState))));
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    // Once a total exists, the memcpy below replaces this fresh one, so only the first non-NULL
    // row's decimals take effect.
    FigureTotal total(sqlite3_value_int(a[1]));
    if (s->any)
        std::memcpy(&total, s->total, sizeof total);
    total.add(sqlite3_value_double(a[0]));
    std::memcpy(s->total, &total, sizeof total);
    s->any = true;
}

void fnShownSumFinal(sqlite3_context* ctx)
{
    // With size 0, SQLite returns a null pointer when no step allocated the state.
    auto* s = static_cast<ShownSumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any)
        return sqlite3_result_null(ctx);
    FigureTotal total;
    std::memcpy(&total, s->total, sizeof total);
    sqlite3_result_double(ctx, total.value());
}

struct AddedFunction {
    const char* name;
    int args;
    NumberFunction f;
};

std::vector<AddedFunction>& addedFunctions()
{
    // One list for the whole process, filled by addNumberFunction and read on each registration.
    static std::vector<AddedFunction> added;
    return added;
}

constexpr int kMostArguments = 8;

void fnNumber(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    double args[kMostArguments];
    // n is never above kMostArguments, because SQLite passes the registered count and
    // addNumberFunction asserts that limit.
    for (int i = 0; i < n; ++i)
        args[i] = sqlite3_value_double(a[i]);  // NULL reads 0
    // The registered function pointer comes back as this function's user data.
    const auto f = reinterpret_cast<NumberFunction>(sqlite3_user_data(ctx));
    if (const auto v = f(args))
        sqlite3_result_double(ctx, *v);
    else
        sqlite3_result_null(ctx);
}
} // namespace

void addNumberFunction(const char* name, int args, NumberFunction f)
{
    Q_ASSERT(args >= 0 && args <= kMostArguments);
    auto& added = addedFunctions();
    for (AddedFunction& a : added) {
        // Names compare case-sensitively, and the name pointer is kept as given, so it must
        // outlive every later registration.
        if (qstrcmp(a.name, name) == 0 && a.args == args) {
            a.f = f;
            return;
        }
    }
    added.push_back({name, args, f});
}

void registerSqlFunctions(sqlite3* db)
{
    const int f = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "iif", 3, f, nullptr, fnIif, nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, f, nullptr, fnLen, nullptr, nullptr);
    sqlite3_create_function(db, "left", 2, f, nullptr, fnLeft, nullptr, nullptr);
    sqlite3_create_function(db, "right", 2, f, nullptr, fnRight, nullptr, nullptr);
    sqlite3_create_function(db, "mid", 2, f, nullptr, fnMid, nullptr, nullptr);
    // Registered for both counts; fnMid uses n to tell whether a length was passed.
    sqlite3_create_function(db, "mid", 3, f, nullptr, fnMid, nullptr, nullptr);
    sqlite3_create_function(db, "val", 1, f, nullptr, fnVal, nullptr, nullptr);
    sqlite3_create_function(db, "nz", 1, f, nullptr, fnNz, nullptr, nullptr);
    sqlite3_create_function(db, "nz", 2, f, nullptr, fnNz, nullptr, nullptr);
    sqlite3_create_function(db, "ucase", 1, f, nullptr, fnUcase, nullptr, nullptr);
    sqlite3_create_function(db, "lcase", 1, f, nullptr, fnLcase, nullptr, nullptr);
    sqlite3_create_function(db, "rounddec", 2, f, nullptr, fnRounddec, nullptr, nullptr);
    // No scalar callback; step and final make this an aggregate.
    sqlite3_create_function(db, "shownsum", 2, f, nullptr, nullptr, fnShownSumStep, fnShownSumFinal);
    // Bound after the built-ins, so an added function with the same name and count replaces the
    // built-in on this handle.
    for (const AddedFunction& a : addedFunctions())
        sqlite3_create_function(db, a.name, a.args, f, reinterpret_cast<void*>(a.f), fnNumber, nullptr, nullptr);
}
