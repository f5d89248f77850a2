// The impedance chart's menus: equal scale, zoom, maximise, figure export and the
// double-click menu with its curve-clearing commands.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <qcustomplot.h>

#include "charts/plot_settings_panel.h"
#include "impedance_chart.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

// Drives the main window's chart commands through their actions and checks the plot afterwards:
// 1:1 rescaling, the remembered equal-axes option, the zoom and maximise toggles, PNG and PDF
// export, the double-click menu's clearing commands, the settings panel's checks and the
// point-style mapping. Each test gets a fresh window from init. Most tests show it at 1280x800
// before loading voigt_rc.txt, so the axis rect has a real pixel size for the scale checks.
// Answers to file dialogs and confirmations are queued on dialogs before the action that asks is
// triggered.
class ChartInteractionTest : public QObject, private WindowFixture {
    Q_OBJECT

private:
    // Holds the exported figures for the export test.
    QTemporaryDir outDir;

    // Fetched on every call, because cleanup destroys the window and init builds a new one for
    // each test.
    QCustomPlot* plot() { return window->chart()->plot(); }

    // Ohm per pixel across and up.
    std::pair<double, double> unitsPerPixel()
    {
        // Each axis's range size is divided by the axis rect's pixel size. For example, 0..500 Ohm
        // over 1000 px gives 0.5 across, and 0..250 Ohm over 500 px gives 0.5 up, so a semicircle
        // draws round.
        const QRect area = plot()->axisRect()->rect();
        return {plot()->xAxis->range().size() / area.width(), plot()->yAxis->range().size() / area.height()};
    }

    void showLoaded(const char* example)
    {
        // The window is sized and exposed before the data arrive, so the ranges are fitted to a
        // laid-out axis rect.
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        loadExample(example);
    }

private slots:
    void initTestCase() { useOwnSettings(); }
    void init()
    {
        // Drops the key that equalAxesIsRememberedInTheSettingsAndKeptThroughRedraws stores, so a
        // stored true cannot switch equal axes on in the next test's window.
        QSettings("Quorvix", "Quorvane").remove("chart/equalAxes");
        openWindow();
    }
    void cleanup() { window.reset(); }

    void rescaleOneToOneDrawsASemicircleRoundAndAutoUndoesIt()
    {
        showLoaded("voigt_rc.txt");
        // Taken before the 1:1 rescale, to show that it keeps the lower ends and only widens the
        // ranges.
        const double xMin = plot()->xAxis->range().lower, yMin = plot()->yAxis->range().lower;
        child<QAction>("rescaleOneToOneAction")->trigger();
        auto [across, up] = unitsPerPixel();
        // Relative tolerance, because the two scales come from different range sizes and pixel
        // counts.
        QVERIFY(std::fabs(across - up) < 1e-9 * across);
        // The minima stay; the data are all still inside.
        QCOMPARE(plot()->xAxis->range().lower, xMin);
        QCOMPARE(plot()->yAxis->range().lower, yMin);
        // While 1:1 is in force, the same action offers the way back to automatic scaling.
        QCOMPARE(child<QAction>("rescaleOneToOneAction")->text(), QString("Rescale: Auto"));
        child<QAction>("rescaleOneToOneAction")->trigger();
        QCOMPARE(child<QAction>("rescaleOneToOneAction")->text(), QString("Rescale 1:1"));
        std::tie(across, up) = unitsPerPixel();
        // After the return to automatic scaling, the two scales must differ by more than 5% for
        // this data, so the test can tell the two modes apart.
        QVERIFY(std::fabs(across - up) > 0.05 * across);
    }

    void equalAxesIsRememberedInTheSettingsAndKeptThroughRedraws()
    {
        showLoaded("voigt_rc.txt");
        child<QAction>("equalAxesAction")->trigger();
        QVERIFY(QSettings("Quorvix", "Quorvane").value("chart/equalAxes").toBool());
        // The modulus plot uses a logarithmic frequency axis. Switching back to Nyquist redraws
        // from scratch, and equal axes must survive that.
        child<QAction>("modulusPlotAction")->trigger();
        QCOMPARE(plot()->xAxis->scaleType(), QCPAxis::stLogarithmic);
        child<QAction>("nyquistPlotAction")->trigger();
        auto [across, up] = unitsPerPixel();
        QVERIFY(std::fabs(across - up) < 1e-9 * across);

        // A second window reads the option back from the settings.
        openWindow();
        QVERIFY(child<QAction>("equalAxesAction")->isChecked());
    }

    void zoomAndMaximiseAreToggles()
    {
        showLoaded("voigt_rc.txt");
        child<QAction>("chartZoomAction")->trigger();
        QCOMPARE(plot()->selectionRectMode(), QCP::srmZoom);
        QCOMPARE(child<QAction>("chartZoomAction")->text(), QString("Disable zoom"));
        child<QAction>("chartZoomAction")->trigger();
        QCOMPARE(plot()->selectionRectMode(), QCP::srmNone);

        // Fragmentary analysis is available in the normal layout and disabled while the chart is
        // maximised.
        QVERIFY(enabled("fragmentaryAnalysisAction"));
        child<QAction>("maximiseChartAction")->trigger();
        QCOMPARE(child<QAction>("maximiseChartAction")->text(), QString("Minimize"));
        QVERIFY(!enabled("fragmentaryAnalysisAction"));
        child<QAction>("maximiseChartAction")->trigger();
        QVERIFY(enabled("fragmentaryAnalysisAction"));
    }

    void figuresAreWrittenAsPngAtTheChosenResolutionAndAsPdf()
    {
        showLoaded("voigt_rc.txt");
        const QString png = outDir.filePath("nyquist.png"), pdf = outDir.filePath("nyquist.pdf");
        // The queued path is the name the export writes to, as the read below shows.
        dialogs->files.push_back(png);
        child<QAction>("exportPng300Action")->trigger();
        QImage image(png);
        QVERIFY(!image.isNull());
        // 300 dpi: about three times the chart's size on the screen.
        QVERIFY(image.width() > 2.5 * plot()->width());
        // A white corner shows the background is filled, not left transparent.
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        dialogs->files.push_back(pdf);
        child<QAction>("exportPdfAction")->trigger();
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every PDF file begins with the %PDF signature.
        QVERIFY(file.read(4) == "%PDF");
    }

    void doubleClickMenuHoldsTheCurveClearingCommandsWithTheirQuestions()
    {
        showLoaded("voigt_rc.txt");
        QStringList captions;
        // The order matters: Graph Settings first, then the three clearing commands.
        for (QAction* a : child<QMenu>("chartDoubleClickMenu")->actions()) captions << a->text();
        QCOMPARE(captions, (QStringList{"Graph Settings", "Clear Experimental Curve", "Clear Simulated Curve",
                                        "Clear Fitted Curve"}));
        // A refused confirmation must leave the measured curve in place.
        dialogs->confirmations.push_back(false);
        child<QAction>("clearMeasuredCurveAction")->trigger();
        QVERIFY(window->chart()->hasPoints(ImpedanceChart::Series::Measured));
        dialogs->confirmations.push_back(true);
        child<QAction>("clearMeasuredCurveAction")->trigger();
        QVERIFY(!window->chart()->hasPoints(ImpedanceChart::Series::Measured));
        // With no measured points, the linear KK check has nothing to test.
        QVERIFY(!enabled("linearKkCheckAction"));
    }

    void settingsPanelChecksItsFieldsAndInvertedRangesTurnToAuto()
    {
        showLoaded("voigt_rc.txt");
        child<QAction>("graphSettingsAction")->trigger();
        auto* panel = child<PlotSettingsPanel>("plotSettingsPanel");
        QVERIFY(panel->isVisible());
        auto* leftAuto = child<QCheckBox>("leftAutoBox");
        QVERIFY(leftAuto->isChecked());
        QVERIFY(!child<QLineEdit>("leftMaxEdit")->isEnabled());
        // The disabled field still shows the automatic upper bound, formatted with five
        // significant digits.
        QCOMPARE(child<QLineEdit>("leftMaxEdit")->text(), QString::number(plot()->yAxis->range().upper, 'g', 5));

        // A manual range is applied and kept through a redraw.
        leftAuto->setChecked(false);
        child<QLineEdit>("leftMaxEdit")->setText("300");
        child<QLineEdit>("leftMinEdit")->setText("-10");
        child<QPushButton>("plotSettingsOkButton")->click();
        QVERIFY(!panel->isVisible());
        QCOMPARE(plot()->yAxis->range().upper, 300.0);
        // Redrawing the Nyquist plot must keep the manual range instead of refitting it.
        child<QAction>("nyquistPlotAction")->trigger();
        QCOMPARE(plot()->yAxis->range().upper, 300.0);

        // Maximum below minimum: the axis turns automatic and the panel stays open.
        panel->open();
        leftAuto->setChecked(false);
        child<QLineEdit>("leftMaxEdit")->setText("5");
        child<QLineEdit>("leftMinEdit")->setText("10");
        child<QPushButton>("plotSettingsOkButton")->click();
        QVERIFY(leftAuto->isChecked());
        QVERIFY(panel->isVisible());
        // The automatic range for this data ends below 100, well under the rejected manual values.
        QVERIFY(plot()->yAxis->range().upper < 100);

        leftAuto->setChecked(false);
        child<QLineEdit>("leftMaxEdit")->setText("abc");
        child<QPushButton>("plotSettingsOkButton")->click();
        // Text that is not a number is refused with a message, and the panel stays open for
        // correction.
        QCOMPARE(dialogs->messages.last(), QString("Invalid numeric input"));
        QVERIFY(panel->isVisible());

        // The increment field is checked as it is edited, without pressing OK.
        child<QLineEdit>("leftIncrementEdit")->setText("x");
        QCOMPARE(dialogs->messages.last(), QString("Invalid increment"));
        child<QLineEdit>("leftIncrementEdit")->clear();
        // Clearing the field must not raise a second message.
        QCOMPARE(dialogs->messages.count("Invalid increment"), 1);
        QTest::keyClicks(child<QLineEdit>("measuredSizeEdit"), "q");
        QCOMPARE(dialogs->messages.last(), QString("Invalid size"));
    }

    void pointStylesMapToTheirShapes()
    {
        showLoaded("voigt_rc.txt");
        // Plottable 0 is the measured curve and plottable 1 the fitted one.
        auto* measured = static_cast<QCPCurve*>(plot()->plottable(0));
        auto* style = child<QComboBox>("measuredStyleBox");
        QCOMPARE(PlotSettingsPanel::pointStyleNames().size(), 9);
        // The menu names do not match the QCP shape names: "Diagonal Cross" is ssCross and "Cross"
        // is ssPlus.
        const std::pair<const char*, QCPScatterStyle::ScatterShape> rows[] = {
            {"Down Triangle", QCPScatterStyle::ssTriangleInverted},
            {"Diagonal Cross", QCPScatterStyle::ssCross},
            {"Cross", QCPScatterStyle::ssPlus},
            {"Small Dot", QCPScatterStyle::ssDot}};
        for (auto [name, shape] : rows) {
            style->setCurrentText(name);
            QCOMPARE(measured->scatterStyle().shape(), shape);
        }
        style->setCurrentText("Hexagon");
        // Hexagon leaves the shape at ssDot, the one set by the last row.
        QCOMPARE(measured->scatterStyle().shape(), QCPScatterStyle::ssDot);

        // The fitted curve draws points only when asked.
        auto* fitted = static_cast<QCPCurve*>(plot()->plottable(1));
        // By default the fitted curve draws no points, and its style box stays disabled until
        // points are turned on.
        QCOMPARE(fitted->scatterStyle().shape(), QCPScatterStyle::ssNone);
        QVERIFY(!child<QComboBox>("fittedStyleBox")->isEnabled());
        child<QCheckBox>("fittedShowPointsBox")->setChecked(true);
        QCOMPARE(fitted->scatterStyle().shape(), QCPScatterStyle::ssCircle);
        QVERIFY(child<QComboBox>("fittedStyleBox")->isEnabled());
    }
};

QTEST_MAIN(ChartInteractionTest)
#include "chart_interaction_test.moc"
