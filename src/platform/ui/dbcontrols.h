#pragma once
#include "platform/db/query.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

// A line edit bound to one field of a data source: it shows the field of
// the current row (or of the row being typed into) and typing into it puts
// a browsing row into edit state and sets the field in memory; the window's
// save hands it to a data function.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);
    void setDataSource(DataSource* ds, const QString& fieldName);
    Query* query() const { return q_; }
    QString fieldName() const { return field_; }

private:
    void refresh();
    void onEdited(const QString& text);

    QPointer<Query> q_;
    QString field_;
    bool writing_ = false;
};

// A list of one field of every row of a data source; the selected entry is
// the query's current row, both ways.
class DbListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DbListBox(QWidget* parent = nullptr);
    void setDataSource(DataSource* ds, const QString& keyField, const QString& listField);
    Query* query() const { return q_; }
    // The key field of the current row (empty when none).
    QString keyValue() const;

private:
    void rebuild();
    void followQuery();

    QPointer<Query> q_;
    QString key_, list_;
    bool syncing_ = false;
};
