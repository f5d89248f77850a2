/*
 * Adapts the core's text writer for the window by turning its Error exception into a returned
 * message.
 */
#include "files/text_export.h"

#include "files/text_file.h"
#include "support/error.h"

namespace quorv::app {

QString saveTextFile(const QString& path, const std::string& text)
{
    try {
        writeTextFile(path.toStdString(), text);
    } catch (const Error& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

}  // namespace quorv::app
