#pragma once
#include <QApplication>

// The application object: an exception that leaves an event handler is
// shown in the default error box and the program goes on. Enter on a
// focused push button clicks it, and the focused button is marked. A text
// field keeps no control character (WithoutControlCharacters), whether
// typed, pasted or dropped, as the keys type none. Errors
// that no caller takes (ErrorReport) go to the error box while it lives.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;

    // The program's title: the caption of plain message boxes and of the
    // default error box, and the program's name to the desktop. It is kept
    // as the application name, not as a display name, which the window
    // system would append to every window's caption.
    static void setTitle(const QString& title);
    static QString title();
};
