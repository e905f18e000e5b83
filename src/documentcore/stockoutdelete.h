#pragma once
#include <QString>

// Taking a stored stock-out document out of the books, as the stock-out
// list's 删除 does it.

// Why the document may not be deleted, for the user; empty when it may. A
// stock-out return already gave goods of the document back to stock;
// deleting the document would give them back a second time.
QString StockOutDeleteRefusal(const QString& xsdh);

// Gives back the stock of its lines (whole boxes in pieces), takes back the
// customer's points, deletes its payment rows, its attached files, its
// lines and header. Delivered order quantities and last prices stay. One
// unit of work: any failure (a document StockOutDeleteRefusal refuses,
// asked inside the unit; a whole-box line of goods without pieces per box)
// raises, and the unit undoes everything.
void DeleteStockOutDocument(const QString& xsdh);
