#pragma once
#include <QString>
#include <stdexcept>

// Error raised by the data layer (and by value conversions). It carries a
// message meant for the user; the application's default error box shows it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), msg_(message) {}
    const QString& message() const { return msg_; }

private:
    QString msg_;
};
