#pragma once

#include <QDialog>

namespace quorv {
struct ImportedSpectrum;
}

namespace quorv::app {

// "Import Instrument File...": what an import read, shown before it replaces the
// measured spectrum: the format and the points, the first rows of the table under
// their names with the part each recognised column plays, and the notes (rows
// skipped, the sign of Z'', units converted). OK loads the spectrum, Cancel keeps
// the workspace as it was. The dialog only shows; the importers did the reading.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(const ImportedSpectrum& imported, const QString& fileName, QWidget* parent = nullptr);
};

}  // namespace quorv::app
