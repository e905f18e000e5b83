#pragma once
#include <QString>
#include <stdexcept>

// A workbook file that cannot be created, written or read.
class XlsError : public std::runtime_error {
public:
    explicit XlsError(const QString& message) : std::runtime_error(message.toStdString()), msg_(message) {}
    const QString& message() const { return msg_; }

private:
    QString msg_;
};
