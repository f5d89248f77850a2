/*
 * Corrects a fixed list of misspelled whole words in a text before it is shown. The char* overload
 * decodes UTF-8 and forwards to the QString version.
 */
#include "displayed_text.h"

#include <QRegularExpression>

namespace quorv::app {

QString displayedText(const QString& text)
{
    struct Correction {
        const char* wrong;  // a whole word
        const char* right;
    };
    static const Correction kCorrections[] = {
        {"Capasitor", "Capacitor"},
        {"imput", "input"},
    };
    QString shown = text;
    for (const Correction& c : kCorrections)
        shown.replace(QRegularExpression(QString("\\b%1\\b").arg(c.wrong)), c.right);
    return shown;
}

QString displayedText(const char* text) { return displayedText(QString::fromUtf8(text)); }

}  // namespace quorv::app
