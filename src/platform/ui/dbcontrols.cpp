/*
 * Binds a line edit and a list widget to the Query behind a DataSource. watchQuery connects one
 * handler to every Query signal that can change what a control shows. DbEdit writes user edits
 * into the current record, and DbListBox keeps its selected row and the query's row in step. The
 * writing_ and syncing_ flags stop each control's own write from coming back to it as an update.
 */
#include "platform/ui/dbcontrols.h"

namespace {
// Every signal after which a bound control shows the query anew.
template <class F>
void watchQuery(Query* q, QObject* ctx, F f)
{
    QObject::connect(q, &Query::opened, ctx, f);
    QObject::connect(q, &Query::closed, ctx, f);
    QObject::connect(q, &Query::layoutReset, ctx, f);
    QObject::connect(q, &Query::rowChanged, ctx, f);
    QObject::connect(q, &Query::rowInserted, ctx, f);
    QObject::connect(q, &Query::rowRemoved, ctx, f);
    QObject::connect(q, &Query::stateChanged, ctx, f);
}
} // namespace

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent)
{
    // textEdited fires for user edits only, not for setText, so refresh never writes back into the
    // query.
    connect(this, &QLineEdit::textEdited, this, &DbEdit::onEdited);
}

void DbEdit::setDataSource(DataSource* ds, const QString& fieldName)
{
    // A null data source unbinds the control, and it then shows empty.
    q_ = ds ? ds->dataSet() : nullptr;
    field_ = fieldName;
    if (q_) {
        watchQuery(q_, this, [this] { refresh(); });
        connect(q_, &Query::currentChanged, this, [this] { refresh(); });
    }
    refresh();
}

void DbEdit::refresh()
{
    if (writing_)
        return;
    QString text;
    // The text is empty when the query is closed, lacks the field, or is browsing with no records.
    if (q_ && q_->active() && q_->hasField(field_) && (q_->state() != Query::Browse || !q_->isEmpty()))
        text = q_->field(field_).asString();
    // Setting only changed text keeps the cursor where it is while the clerk is typing.
    if (text != this->text())
        setText(text);
}

void DbEdit::onEdited(const QString& text)
{
    if (!q_ || !q_->active() || !q_->hasField(field_))
        return;
    // The field assignment sets off Query signals, and writing_ makes the refresh they call return
    // early, so the typed text isn't reset.
    writing_ = true;
    try {
        if (q_->state() == Query::Browse) {
            // With no record to edit, the typed text stays in the field but is not stored.
            if (q_->isEmpty()) {
                writing_ = false;
                return;
            }
            q_->edit();
        }
        q_->field(field_) = text;
    } catch (...) {
        // The flag is cleared before the rethrow, or every later refresh would be skipped.
        writing_ = false;
        throw;
    }
    writing_ = false;
}

DbListBox::DbListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::currentRowChanged, this, [this](int r) {
        // The guards skip rows the query does not have and the row it is already on.
        if (syncing_ || !q_ || !q_->active() || r < 0 || r >= q_->recordCount() || r == q_->row())
            return;
        syncing_ = true;
        q_->setRow(r);
        syncing_ = false;
    });
}

void DbListBox::setDataSource(DataSource* ds, const QString& keyField, const QString& listField)
{
    q_ = ds ? ds->dataSet() : nullptr;
    key_ = keyField;
    list_ = listField;
    if (q_) {
        watchQuery(q_, this, [this] { rebuild(); });
        connect(q_, &Query::currentChanged, this, [this] { followQuery(); });
    }
    rebuild();
}

QString DbListBox::keyValue() const
{
    if (!q_ || !q_->active() || q_->isEmpty() || !q_->hasField(key_))
        return QString();
    return q_->field(key_).asString();
}

void DbListBox::rebuild()
{
    // clear() and addItem() change the current row, and syncing_ keeps those changes from moving
    // the query.
    syncing_ = true;
    clear();
    if (q_ && q_->active()) {
        const int col = q_->fieldIndex(list_);
        for (int r = 0; r < q_->recordCount(); ++r)
            addItem(col >= 0 ? q_->text(r, col) : QString());
    }
    syncing_ = false;
    // The rebuilt list selects the query's current row, or no row (-1) when the query is closed.
    followQuery();
}

void DbListBox::followQuery()
{
    if (syncing_)
        return;
    syncing_ = true;
    const int r = q_ && q_->active() ? q_->row() : -1;
    if (r != currentRow())
        setCurrentRow(r);
    syncing_ = false;
}
