/*
 * Tests the HTML report dialog from the main window. Each test loads an example, opens the dialog
 * through createReportAction, ticks checkboxes by object name and presses the HTML button. The
 * path pushed onto dialogs->files just before the click is the answer to the save prompt, and an
 * empty path stands for cancelling it. The written file is read back as CRLF-separated lines and
 * checked by line count and exact lines, along with the JPEG pictures in its side folder. All
 * reports go into one QTemporaryDir, which is kept on disk when QUORV_KEEP_REPORTS is set.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "report/report_dialog.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

class ReportDialogTest : public QObject, private WindowFixture {
    Q_OBJECT

private:
    QTemporaryDir out;

    // The report dialog as "Create Report" shows it.
    ReportDialog* openReportDialog()
    {
        child<QAction>("createReportAction")->trigger();
        auto* dialog = child<ReportDialog>("reportDialog");
        if (!dialog->isVisible()) qFatal("the report dialog did not open");
        return dialog;
    }

    void tickAll()
    {
        // Ticks all eight section boxes, so tests using this depend on each box being in this
        // list.
        for (const char* box :
             {"reportFileNameBox", "reportCircuitBox", "reportSpectrumBox", "reportParametersBox",
              "reportStatisticsBox", "reportAlgorithmBox", "reportIterationsBox", "reportFunctionBox"})
            child<QCheckBox>(box)->setChecked(true);
    }

    void createReportAs(const QString& path)
    {
        // The path is queued before the click because the click is what asks for it.
        dialogs->files.push_back(path);
        QTest::mouseClick(child<QPushButton>("createHtmlReportButton"), Qt::LeftButton);
    }

    static QStringList reportLines(const QString& path)
    {
        QFile file(path);
        // An unreadable file yields an empty list, so line-count checks fail instead of crashing.
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
        // A file ending in CRLF leaves one empty string after split; it is dropped so counts match
        // the real lines.
        if (lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

private slots:
    void initTestCase()
    {
        useOwnSettings();
        // To look at the reports in a browser afterwards.
        out.setAutoRemove(qEnvironmentVariableIsEmpty("QUORV_KEEP_REPORTS"));
    }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void noBoxTickedWritesTheBareReport()
    {
        loadExample("voigt_rc.txt");
        openReportDialog();
        const QString path = out.filePath("bare.html");
        createReportAs(path);
        QVERIFY(!child<ReportDialog>("reportDialog")->isVisible());
        QCOMPARE(reportLines(path).size(), 26);
        QVERIFY(reportLines(path).contains("<center><b>Quorv Report</b></center>"));
        // No picture folder is made when no picture box is ticked; its name is the file name with
        // the dot removed.
        QVERIFY(!QDir(out.filePath("barehtmlFiles")).exists());
        QCOMPARE(window->statusBar()->currentMessage(), QString("HTML REPORT CREATED"));
    }

    void everySectionWithBothPictures()
    {
        loadExample("voigt_rc.txt");
        buildVoigtByClicks();
        child<QAction>("fitAction")->trigger();
        openReportDialog();
        tickAll();
        // The picture folder name drops every dot, so "a.b.html" gives "abhtmlFiles", as the paths
        // below expect.
        const QString path = out.filePath("a.b.html");
        createReportAs(path);

        const QStringList lines = reportLines(path);
        // 26 bare lines, 20 of the two pictures, 51 of three parameter rows, 13 of the
        // statistics and one line each (two for the function) for the last three boxes.
        QCOMPARE(lines.size(), 114);
        // The 13th line holds the title with the example's path in native separators.
        QCOMPARE(lines[12], "<center><b><u>Quorv Report  " + QDir::toNativeSeparators(example("voigt_rc.txt")) +
                                " </u></b></center>");
        QVERIFY(lines.contains("&nbsp &nbsp ALGORITHM: LevMarq"));
        QVERIFY(lines.contains("&nbsp &nbsp Function selected: Amplitude"));

        // The pictures are JPEG files in the picture folder, referenced with their sizes.
        for (const char* name : {"eec", "spectrum"}) {
            const QString file = out.filePath(QString("abhtmlFiles/%1.jpg").arg(name));
            QFile jpeg(file);
            QVERIFY2(jpeg.open(QIODevice::ReadOnly), qPrintable(file));
            // The first three bytes must be the JPEG start marker.
            QCOMPARE(jpeg.read(3), QByteArray("\xFF\xD8\xFF"));
            const QImage image(file);
            QVERIFY(image.width() > 50 && image.height() > 30);
            // The tag is matched exactly, including the backslash separator and the space after
            // the width value.
            const QString picture =
                QString("<center><img src=\"abhtmlFiles\\%1.jpg\" width=\"%2 \" height=\"%3\" border=\"0\"></center>")
                    .arg(name)
                    .arg(image.width())
                    .arg(image.height());
            QVERIFY2(lines.contains(picture), qPrintable(picture));
        }
    }

    void cancellingTheSaveDialogWritesNothing()
    {
        loadExample("voigt_rc.txt");
        openReportDialog();
        tickAll();
        createReportAs(QString());
        // Only files with "Quorv" in their names are counted.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files).filter("Quorv").size(), 0);
        // Unlike a written report, a cancel shows no message and leaves the status bar empty.
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(window->statusBar()->currentMessage().isEmpty());
    }

    void theBoxesKeepTheirState()
    {
        loadExample("voigt_rc.txt");
        openReportDialog();
        child<QCheckBox>("reportParametersBox")->setChecked(true);
        createReportAs(out.filePath("kept.html"));
        openReportDialog();
        // The ticked state survives closing and reopening the dialog within the same window.
        QVERIFY(child<QCheckBox>("reportParametersBox")->isChecked());
        QVERIFY(!child<QCheckBox>("reportCircuitBox")->isChecked());
    }

    void aFailedWriteIsReported()
    {
        loadExample("voigt_rc.txt");
        openReportDialog();
        // The folder does not exist, so the write fails and exactly one message is expected.
        createReportAs(out.filePath("no/such/folder/report.html"));
        QCOMPARE(dialogs->messages, QStringList{"Could not create HTML report"});
    }
};

QTEST_MAIN(ReportDialogTest)
#include "report_dialog_test.moc"
