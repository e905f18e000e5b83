#pragma once
#include <QByteArray>
#include <QString>

// GBK, the code page of the program's files, through iconv.
namespace Gbk {
QByteArray fromUnicode(const QString& s);  // characters without a GBK form become '?'
QString toUnicode(const QByteArray& b);
}
