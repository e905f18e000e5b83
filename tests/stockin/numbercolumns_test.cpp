// A document number shows whole wherever a grid lists it: no "RK2405010…".
#include "storeddocs.h"

namespace {

class NumberColumnsTest : public StoredStockInTest {};

} // namespace

TEST_F(NumberColumnsTest, EveryNumberColumnShowsAWholeNumber)
{
    storeDocuments();
    const struct {
        const char* item;
        const char* grid;
        const char* field;
    } cases[] = {
        {"N1", "dbgrid3", "ddbh"},  // the stock-in list and its lines
        {"N1", "DBGrid2", "ddbh"},
        {"s_cgddgl", "DBGrid2", "ddbh"},  // the statement
        {"N28", "DBGrid2", "ddbh"},  // the line queries
        {"N39", "DBGrid2", "ddbh"},
        {"N4", "dbgrid3", "ddbh"},  // the batch window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item + std::string(" ") + c.grid);
        CloseOtherForms();
        item(c.item)->trigger();
        processEvents();
        const QList<QWidget*> open = openWindows();
        ASSERT_EQ(open.size(), 1);
        auto* grid = child<DbGrid>(open.front(), c.grid);
        const int col = grid->columnByField(c.field);
        ASSERT_GE(col, 0);
        ASSERT_GT(grid->model()->rowCount(), 0);
        EXPECT_EQ(grid->cellText(0, col).size(), 15);
        // The width the style needs for the widest number listed, its
        // margins and the grid line included.
        EXPECT_GE(grid->columnWidth(col), static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(col));
    }
    CloseOtherForms();
}
