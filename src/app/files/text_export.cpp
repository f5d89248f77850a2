#include "files/text_export.h"

#include <QSaveFile>

namespace quorv::app {

QString saveTextFile(const QString& path, const std::string& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit())
        return "Cannot write " + path + ": " + file.errorString();
    return {};
}

}  // namespace quorv::app
