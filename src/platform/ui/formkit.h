#pragma once
#include <QStringList>

class QComboBox;
class QLabel;
class QWidget;

// Small helpers for building windows by hand.

// Gives a new control its component name and returns it.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Gives the drop-down list of an editable combo box rows with room above
// and below their text and a margin round the list, as the lists of the
// other boxes have: the style lists an editable box's items in plain rows
// as high as the text, the last one against the list's edge.
void roomyDropDown(QComboBox* box);

// A label naming a field, with the field as its buddy: what the program says
// of the field (FieldLabel) names it as the clerk reads it beside it.
QLabel* FieldLabelFor(QWidget* field, const QString& text, QWidget* parent);
// The text of the label whose buddy is the field, without a colon at its
// end; empty when no label names it.
QString FieldLabel(const QWidget* field);
