// The DRT window over the measured spectrum: its plot, peaks, saved data and image, and
// the peaks as start values of a matching circuit.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <qcustomplot.h>

#include "analysis/drt_start_values.h"
#include "analysis/drt_window.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

// Builds one window per test in init() and drops it in cleanup(). Checks of saved files answer the
// save dialogs through paths queued in dialogs->files, under the temporary directory dir, which
// lives as long as the test object.
class DrtWindowTest : public QObject, private WindowFixture {
    Q_OBJECT

    QTemporaryDir dir;

    // Triggers the DRT command and looks its window up by object name, so the window must exist
    // once the action returns.
    DrtWindow* openDrt()
    {
        child<QAction>("drtAction")->trigger();
        return child<DrtWindow>("drtWindow");
    }

private slots:
    void initTestCase() { useOwnSettings(); }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void fillsFromTheMeasuredSpectrumAndSaves()
    {
        // With no measured spectrum there is nothing to transform, so the command starts disabled
        // and only loading data enables it.
        QVERIFY(!enabled("drtAction"));
        loadExample("voigt_rc.txt");
        QVERIFY(enabled("drtAction"));
        DrtWindow* drt = openDrt();
        QVERIFY(drt->isVisible());
        // Opening the window computes a result at once, with lambda chosen automatically unless
        // the user turns that off.
        QVERIFY(drt->hasResult());
        const DrtResult& result = drt->result();
        QVERIFY(result.lambdaAutomatic);
        // One RC process: one peak, holding nearly all of the arc.
        QCOMPARE(result.peaks.size(), size_t(1));
        auto* gamma = child<QCustomPlot>("gammaPlot");
        // The gamma plot draws one point per tau of the result on a logarithmic axis and carries a
        // single item for this one-peak spectrum.
        QCOMPARE(gamma->graph(0)->dataCount(), static_cast<int>(result.tau.size()));
        QCOMPARE(gamma->xAxis->scaleType(), QCPAxis::stLogarithmic);
        QCOMPARE(gamma->itemCount(), 1);
        // There is one residual per measured point, and voigt_rc.txt holds 41 of them.
        QCOMPARE(child<QCustomPlot>("drtResidualPlot")->graph(0)->dataCount(), 41);
        QVERIFY(child<QLabel>("drtSummary")->text().contains("automatic"));

        // The queued path answers the file dialog the save button opens, and the saved file must
        // match drtSaveData for the same result byte for byte.
        dialogs->files.push_back(dir.path() + "/drt.txt");
        child<QPushButton>("saveDrtDataButton")->click();
        QFile saved(dir.path() + "/drt.txt");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll().toStdString(), drtSaveData(result));

        dialogs->files.push_back(dir.path() + "/drt.png");
        child<QPushButton>("exportDrtPngButton")->click();
        // A width above 100 pixels only shows that a real image was written, not any particular
        // layout.
        QVERIFY(QImage(dir.path() + "/drt.png").width() > 100);

        // A typed lambda is used as typed; a bad one is refused with a message.
        child<QCheckBox>("lambdaAutomaticBox")->setChecked(false);
        // With the automatic box cleared, the typed 0.1 is taken as the lambda of the next
        // calculation.
        child<QLineEdit>("lambdaEdit")->setText("0.1");
        child<QPushButton>("calculateDrtButton")->click();
        QCOMPARE(drt->result().lambda, 0.1);
        QVERIFY(!drt->result().lambdaAutomatic);
        // A negative lambda is refused with a message, the first of this test, and the earlier
        // result stays.
        child<QLineEdit>("lambdaEdit")->setText("-1");
        child<QPushButton>("calculateDrtButton")->click();
        QCOMPARE(dialogs->messages.size(), 1);
    }

    void peaksBecomeStartValuesOfAMatchingCircuit()
    {
        loadExample("voigt_rc.txt");
        addElement(ElementKind::R);
        addElement(ElementKind::C, 0);
        addElement(ElementKind::R, 1, true);
        DrtWindow* drt = openDrt();
        child<QPushButton>("usePeaksButton")->click();
        const DrtResult& result = drt->result();
        const DrtPeak& peak = result.peaks.front();
        // Rows: C1, R1, R2.
        QCOMPARE(cell(2, 3).toDouble(), QString::number(result.ohmicResistance, 'g', 6).toDouble());
        QCOMPARE(cell(3, 3).toDouble(), QString::number(peak.resistance, 'g', 6).toDouble());
        QCOMPARE(cell(1, 3).toDouble(), QString::number(peak.tau / peak.resistance, 'g', 6).toDouble());
        // A circuit with as many parallel blocks as it needs peaks gets its values without any
        // message.
        QVERIFY(dialogs->messages.isEmpty());
    }

    void startValuesFollowTheCircuitShape()
    {
        DrtResult drt;
        drt.ohmicResistance = 10;
        // The third peak, with resistance 2, is the least resistive and is left out. The block
        // nearer the start gets tau 1e-3: C1 = 1e-3 / 100 = 1e-5, as in the previous test. The
        // next block gets P1 = 0.1^0.5 / 200, where the exponent 0.5 comes from nHalf for n1. R1
        // takes the ohmic resistance 10.
        drt.peaks = {{1e-3, 159, 5, 100}, {0.1, 1.59, 1, 200}, {1.0, 0.159, 0.1, 2}};
        auto none = [](const std::string&) { return std::optional<double>(); };
        auto nHalf = [](const std::string& name) { return name == "n1" ? std::optional<double>(0.5) : std::nullopt; };
        // Two blocks take the two most resistive peaks in tau order, whatever the nesting.
        DrtStartValues two = drtStartValues("((R1*(C1^R2))*(R3^P1))", drt, nHalf);
        QVERIFY(two.failure.empty());
        const std::vector<std::pair<std::string, double>> expected = {
            {"R1", 10}, {"R2", 100}, {"C1", 1e-5}, {"R3", 200}, {"P1", std::sqrt(0.1) / 200}};
        QCOMPARE(two.values.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(two.values[i].first, expected[i].first);
            // Values are compared by relative error, because the square root and the divisions
            // need not match the literals bit for bit.
            QVERIFY(std::abs(two.values[i].second / expected[i].second - 1) < 1e-12);
        }
        // Four parallel blocks against three peaks, a block holding W1, a plain series R*C, and an
        // unclosed bracket must each report a failure.
        QVERIFY(!drtStartValues("(R1*(C1^R2)*(C2^R3)*(C3^R4)*(C4^R5))", drt, none).failure.empty());
        QVERIFY(!drtStartValues("(R1*(C1^(R2*W1)))", drt, none).failure.empty());
        QVERIFY(!drtStartValues("(R1*C1)", drt, none).failure.empty());
        QVERIFY(!drtStartValues("(R1^C1", drt, none).failure.empty());
    }

    void screenshotWhenAsked()
    {
        const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        // The screenshot is written only when the environment names a directory, so ordinary runs
        // skip it.
        if (dir.isEmpty()) QSKIP("set QUORV_SCREENSHOT_DIR to write screenshots");
        loadExample("coating_two_arcs.txt");
        DrtWindow* drt = openDrt();
        drt->resize(1280, 800);
        QVERIFY(drt->grab().save(dir + "/drt_1280x800.png"));
    }
};

QTEST_MAIN(DrtWindowTest)
#include "drt_window_test.moc"
