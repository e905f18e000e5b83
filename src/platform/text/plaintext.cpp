/*
 * Copies the text, skipping each character in Unicode's control category.
 */
#include "platform/text/plaintext.h"

QString WithoutControlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            out += c;
    return out;
}
