#include "platform/ui/application.h"
#include "platform/errorreport.h"
#include "platform/text/plaintext.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QLocale>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>
#include <QValidator>

namespace {

// Fusion, with the focused push button and drop-down box marked however
// they got the focus: Fusion marks them only after a Tab key, and the Enter
// chains of the windows and the clicks move the focus without one.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_ComboBox && (option->state & State_HasFocus)) {
            if (const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
                QStyleOptionComboBox marked = *box;
                marked.state |= State_KeyboardFocusChange;
                QProxyStyle::drawComplexControl(control, &marked, painter, widget);
                return;
            }
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButton && (option->state & State_HasFocus)) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                QStyleOptionButton marked = *button;
                marked.state |= State_KeyboardFocusChange;
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Enter (or the keypad's Enter) on a focused push button clicks it, as Space
// does, whether or not the button is a dialog's default: the Enter chains
// of the windows end on a button.
bool enterClicksButton(QObject* watched, const QKeyEvent* key)
{
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat())
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || !button->isEnabled() || !button->hasFocus())
        return false;
    button->click();
    return true;
}

// Up and Down in an editable box move on from the entry its text shows.
// A text set by the window (a default, a stored document's value) or typed
// by the clerk leaves the box's current entry behind: the keys would skip
// the first entry, or do nothing, instead of choosing the next one.
void arrowsFollowBoxText(QObject* watched, const QKeyEvent* key)
{
    const int k = key->key();
    if (k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_PageUp && k != Qt::Key_PageDown)
        return;
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box || !box->isEditable())
        return;
    const QString text = box->currentText();
    if (box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == text)
        return;
    const int shown = box->findText(text, Qt::MatchExactly);
    if (shown >= 0 || k == Qt::Key_Down || k == Qt::Key_PageDown)
        box->setCurrentIndex(shown);  // from no entry Down takes the first
}

// A text field's content without control characters, however it came in:
// a NUL or a line break pasted, dropped or put there by the middle button
// goes as a control key typed goes. The cursor stays after what it was
// after.
class PlainTextRule : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const QString kept = WithoutControlCharacters(input);
        if (kept.size() != input.size()) {
            pos = int(WithoutControlCharacters(input.left(pos)).size());
            input = kept;
        }
        return Acceptable;
    }
};

// A note of several lines keeps its line breaks (the document holds them as
// paragraph separators, no control characters) and drops every control
// character that comes in, pasted, dropped or typed: what was put in is
// looked through once it is there, and a NUL or a tab among it taken out.
void keepNotePlain(QTextDocument* doc)
{
    if (doc->property("sb_plainNote").toBool())
        return;
    doc->setProperty("sb_plainNote", true);
    QObject::connect(doc, &QTextDocument::contentsChange, doc, [doc](int from, int, int added) {
        for (int at = from + added - 1; at >= from; --at) {
            if (doc->characterAt(at).category() != QChar::Other_Control)
                continue;
            QTextCursor cut(doc);
            cut.setPosition(at);
            cut.setPosition(at + 1, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
    });
}

// Every text field of the program (a line edit, also a box's, with no rule
// of its own: the number and code fields keep theirs, and a note of several
// lines that takes typing) takes the plain text rule before it first shows.
void keepTextPlain(QObject* watched)
{
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        if (!edit->validator() && edit->inputMask().isEmpty())
            edit->setValidator(new PlainTextRule(edit));
    } else if (auto* note = qobject_cast<QPlainTextEdit*>(watched); note && !note->isReadOnly()) {
        keepNotePlain(note->document());
    } else if (auto* text = qobject_cast<QTextEdit*>(watched); text && !text->isReadOnly()) {
        keepNotePlain(text->document());
    }
}

// The keys the whole program answers alike, before any window sees them.
class ProgramKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            keepTextPlain(watched);
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (enterClicksButton(watched, key))
            return true;
        arrowsFollowBoxText(watched, key);
        return false;
    }
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new ProgramStyle);
    installEventFilter(new ProgramKeys(this));
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSize(10);
    setFont(f);
    // Qt's own dialogs (file, print, preview) in Chinese: their texts, and
    // what they take from the program's locale (the types of files). The
    // system's locale is left as it is.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* tr = new QTranslator(this);
    if (tr->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(tr);
    ErrorReport::setSink([](const std::exception& e) { Msg::showException(e); });
}

Application::~Application() { ErrorReport::setSink(nullptr); }

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Msg::showException(e);
    }
    return false;
}

void Application::setTitle(const QString& title) { setApplicationName(title); }

QString Application::title() { return applicationName(); }
