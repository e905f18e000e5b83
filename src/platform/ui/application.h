#pragma once
#include <QApplication>

// The application object: an exception that leaves an event handler is
// shown in the default error box and the program goes on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
