// "Import Instrument File...": the preview dialog, and the command that loads what
// it shows into the workspace as "Open Data File" would.
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "files/import/importers.h"
#include "import_dialog.h"
#include "support/constants.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

// Dialog tests build an ImportDialog straight from a parsed fixture file. Window tests go through
// the import command, whose preview answer is queued on dialogs before the action is triggered.
class ImportDialogTest : public QObject, private WindowFixture {
    Q_OBJECT

private:
    // Fixtures are read from the source tree, so the test does not depend on the working
    // directory.
    static QString fixture(const char* name) { return QString(QUORV_SOURCE_DIR) + "/tests/fixtures/import/" + name; }
    // Parses a fixture with the same importer the command uses.
    static ImportedSpectrum imported(const char* name) { return importSpectrumFile(fixture(name).toStdString()); }

    // Queues the preview answer (true for OK, false for Cancel) and then triggers the command with
    // the file path as the open dialog's answer.
    void importFile(const QString& path, bool ok)
    {
        dialogs->importAnswers.push_back(ok);
        triggerWithFile("importInstrumentFileAction", path);
    }

private slots:
    void initTestCase() { useOwnSettings(); }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void previewShowsRowsRecognisedColumnsAndConversions()
    {
        ImportDialog dialog(imported("semicolon_kohm.csv"), "semicolon_kohm.csv");
        QCOMPARE(dialog.windowTitle(), QString("Import Instrument File"));
        // The summary gives the file name, the format, the point count and the frequency range
        // after conversion from kHz to Hz.
        QCOMPARE(dialog.findChild<QLabel*>("importSummary")->text(),
                 QString("semicolon_kohm.csv: delimited text, 4 points from 1 Hz to 1000 Hz"));
        auto* table = dialog.findChild<QTableWidget*>("importPreview");
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->rowCount(), 4);
        // Each header keeps the file's own column title and adds what it is read as.
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Frequency (kHz)\nread as f"));
        QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("-Z'' (kOhm)\nread as -Z''"));
        // The rows as the file writes them, decimal commas and all.
        QCOMPARE(table->item(1, 0)->text(), QString("0,1"));
        QCOMPARE(table->item(3, 2)->text(), QString("0,000628294"));
        const QString notes = dialog.findChild<QPlainTextEdit*>("importNotes")->toPlainText();
        // Notes list each unit conversion and the separator and decimal mark found.
        QVERIFY2(notes.contains("\"Z' (kOhm)\": kOhm converted to Ohm"), qPrintable(notes));
        QVERIFY2(notes.contains("values separated by semicolon, decimal comma"), qPrintable(notes));

        dialog.show();
        // The dialog is shown before OK is clicked, and the click must accept it.
        dialog.findChild<QDialogButtonBox*>("importButtons")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void previewMarksColumnsThatAreNotRead()
    {
        ImportDialog dialog(imported("gamry_aborted.DTA"), "gamry_aborted.DTA");
        auto* table = dialog.findChild<QTableWidget*>("importPreview");
        QCOMPARE(table->columnCount(), 11);
        // Columns the importer skips are still previewed but marked as not read.
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Pt\n(not read)"));
        QCOMPARE(table->horizontalHeaderItem(4)->text(), QString("Zimag\nread as Z''"));
        // The notes pass on the aborted-run marker found in the file.
        QVERIFY(dialog.findChild<QPlainTextEdit*>("importNotes")->toPlainText().contains("EXPERIMENTABORTED"));
    }

    void okLoadsTheSpectrumAsOpenDataFileWould()
    {
        QVERIFY(enabled("importInstrumentFileAction"));
        loadExample("voigt_rc.txt");
        importFile(fixture("gamry_decimal_comma.DTA"), true);
        // The command shows one preview, named after the file without its directory, and no
        // message follows.
        QCOMPARE(dialogs->importPreviews, QStringList{"gamry_decimal_comma.DTA"});
        QVERIFY(dialogs->messages.isEmpty());
        const MeasuredSpectrum& s = window->workspace().measured;
        QCOMPARE(s.size(), size_t(4));
        // The first point is read as 1000 Hz and stored as angular frequency.
        QCOMPARE(s.omega[0], angularFrequency(1000));
        QCOMPARE(s.re[0], 12.4705);
        QCOMPARE(s.negIm[0], 15.5223);
        // The earlier fit belonged to the old spectrum and is cleared, as Open Data File would
        // clear it.
        QVERIFY(window->workspace().fitted.empty());
        QVERIFY(enabled("saveSpectrumAction"));
        QVERIFY(enabled("nyquistPlotAction"));
        QVERIFY(child<QRadioButton>("fittingModeButton")->isChecked());
        // The workspace directory becomes the imported file's folder.
        QCOMPARE(QString::fromStdString(window->workspace().directory),
                 QString(QUORV_SOURCE_DIR) + "/tests/fixtures/import");
    }

    void cancelAndFailuresKeepTheSpectrum()
    {
        loadExample("voigt_rc.txt");
        // Cancel in the preview leaves the 41 points of voigt_rc.txt in place.
        importFile(fixture("zplot_sweep.z"), false);
        QCOMPARE(dialogs->importPreviews, QStringList{"zplot_sweep.z"});
        QCOMPARE(window->workspace().measured.size(), size_t(41));

        QTemporaryDir dir;
        const QString bad = writeFile(dir, "bad.csv", "f,Z',Z''\n1,2,3\n4,5\n");
        QVERIFY(!bad.isEmpty());
        importFile(bad, true);
        QCOMPARE(dialogs->messages,
                 QStringList{"delimited text: line 3: 2 values where the table has 3 columns: a value is missing"});
        // A file that fails to parse shows an error instead of a preview, so the preview list
        // keeps its single earlier entry.
        QCOMPARE(dialogs->importPreviews.size(), 1);  // no preview of a file that failed
        QCOMPARE(window->workspace().measured.size(), size_t(41));
    }

    void screenshotWhenAsked()
    {
        const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        if (dir.isEmpty()) QSKIP("set QUORV_SCREENSHOT_DIR to write screenshots");
        ImportDialog dialog(imported("gamry_decimal_comma.DTA"), "gamry_decimal_comma.DTA");
        dialog.show();
        // A short wait lets the shown dialog paint before it is grabbed.
        QTest::qWait(50);
        dialog.grab().save(dir + "/import_dialog.png");
    }
};

QTEST_MAIN(ImportDialogTest)
#include "import_dialog_test.moc"
