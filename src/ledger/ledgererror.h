#pragma once
#include <QString>
#include <stdexcept>

// A rule of the stock or money books that a document breaks (a whole-box
// line of goods without pieces per box). The message is meant for the user;
// a handler lets it reach the application's default error box, and the
// caller's transaction, left without commit, undoes what the save had done.
class LedgerError : public std::runtime_error {
public:
    explicit LedgerError(const QString& message)
        : std::runtime_error(message.toStdString()), msg_(message) {}
    const QString& message() const { return msg_; }

private:
    QString msg_;
};
