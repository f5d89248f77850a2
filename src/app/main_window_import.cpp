// "Import Instrument File...": a spectrum from a file that an instrument or another
// program wrote, read by the importers and loaded as "Open Data File" loads one.
#include <QFileInfo>

#include "files/import/importers.h"
#include "files/workspace_load.h"
#include "main_window.h"
#include "support/error.h"

namespace quorv::app {
namespace {

const char* const kInstrumentFilter = "Instrument files (*.DTA *.dta *.mpt *.z *.csv *.tsv *.txt);;All files (*)";

}  // namespace

void MainWindow::importInstrumentFile()
{
    const QString path = dialogs_->openFile(this, "Import Instrument File", rememberedDirectory(), kInstrumentFilter);
    if (path.isEmpty()) return;
    ImportedSpectrum imported;
    try {
        imported = importSpectrumFile(path.toStdString());
    } catch (const Error& e) {
        // The message names the format and the line; nothing of the file is used.
        showMessage(QString::fromStdString(e.what()));
        return;
    }
    const QString name = QFileInfo(path).fileName();
    if (!dialogs_->acceptImport(this, imported, name)) return;
    replaceMeasuredSpectrum(ws_, std::move(imported.spectrum));
    rememberDirectoryOf(path);
    showFileName(name);
    finishDataLoad(true);
}

}  // namespace quorv::app
