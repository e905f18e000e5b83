#pragma once
#include <QString>
#include <QStringList>

// Taking a stored stock-in document out of the books, as the stock-in list's
// 删除 and the batch window's 批量删除 both do it.

// Why the document may not be deleted, for the user; empty when it may. A
// return already took goods of the document back out of stock; deleting the
// document as well would take them out twice.
QString StockInDeleteRefusal(const QString& ddbh);

// Deletes the document's payment rows, gives back the stock of its lines
// (whole boxes in pieces), deletes its lines and header, in one unit of
// work. A document StockInDeleteRefusal refuses (asked inside the unit)
// and a whole-box line of goods without pieces per box raise LedgerError,
// and the unit undoes everything.
void DeleteStockInDocument(const QString& ddbh);
// Deletes every document of the list as DeleteStockInDocument does, all in
// one unit of work: all of them or, on any failure, none.
void DeleteStockInDocuments(const QStringList& numbers);
