/*
 * Checks the circuit-suggestion window from the main window and on its own. The suggest action is
 * enabled only while a measured spectrum is loaded. A spectrum computed from candidate 2's own
 * expression must rank candidate 2 first, the rank scroll bar moves between candidates, and the
 * user's circuit is left untouched. A batch function that polls FitControl shows that the Stop
 * button ends a run early.
 */
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "evaluation/evaluation_plan.h"
#include "evaluation/evaluator.h"
#include "suggestion/circuit_suggestion_window.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

class CircuitSuggestionWindowTest : public QObject, private WindowFixture {
    Q_OBJECT

private:
    QTemporaryDir dir;

    // A data file of the spectrum of candidate 2, R1*(P1^(R2*W1)), with R1 = 100,
    // R2 = 5000, Aw1 = 2000, P1 = 1e-5, n1 = 0.85 (table order), 40 points from
    // 100 kHz down.
    QString candidateTwoSpectrum()
    {
        // Given in the candidate's parameter table order: R1, R2, Aw1, P1, n1.
        const std::vector<double> truth = {100.0, 5000.0, 2000.0, 1e-5, 0.85};
        // Index 1 holds candidate 2, because the list is zero-based.
        const EvaluationPlan plan = compilePlan(suggestionCandidates()[1].expression, 1);
        PlainEvaluator evaluate(plan);
        QString text = "40\n";
        for (int i = 0; i < 40; ++i) {
            // Forty points at 0.15 decade steps: i = 0 gives 100 kHz and i = 39 gives 10^-0.85,
            // about 0.14 Hz.
            const double f = std::pow(10.0, 5.0 - i * 0.15);
            const auto z = evaluate.evaluate(truth, 2.0 * M_PI * f);
            // Each row holds the real part, the x value and the frequency, in exponent form with
            // 14 digits, after a first line giving the point count.
            text += QString("%1 %2 %3\n").arg(z->re, 0, 'E', 14).arg(z->x, 0, 'E', 14).arg(f, 0, 'E', 14);
        }
        const QString path = dir.filePath("candidate2.txt");
        QFile file(path);
        // Without the file, the ranking test cannot run, so the run is aborted.
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        file.write(text.toLatin1());
        return path;
    }

    // The suggestion window over the main window, as a user sees it, when asked for.
    void saveScreenshot(QWidget* suggestion)
    {
        // A screenshot is taken only when QUORV_SCREENSHOT_DIR is set. Otherwise this function
        // does nothing.
        const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
        QImage screen = window->grab().toImage();
        const QImage dialog = suggestion->grab().toImage();
        QPainter painter(&screen);
        // The suggestion window's image is centred on the main window's image.
        painter.drawImage((screen.width() - dialog.width()) / 2, (screen.height() - dialog.height()) / 2, dialog);
        painter.end();
        screen.save(dir + "/circuit_suggestion_1280x800.png");
    }

private slots:
    void initTestCase() { useOwnSettings(); }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void needsAMeasuredSpectrum()
    {
        QVERIFY(!enabled("suggestCircuitAction"));
        loadExample("voigt_rc.txt");
        QVERIFY(enabled("suggestCircuitAction"));
        // The confirmation is queued so that the clear goes through.
        dialogs->confirmations.push_back(true);
        child<QAction>("clearMeasuredCurveAction")->trigger();
        QVERIFY(!enabled("suggestCircuitAction"));
    }

    void ranksTheCandidateTheSpectrumWasMadeFromFirst()
    {
        triggerWithFile("openDataFileAction", candidateTwoSpectrum());
        // Gives the workspace a circuit of the user's own, which must survive the suggestion.
        buildRandlesByClicks();
        const std::string circuitBefore = window->workspace().circuit.code();
        child<QAction>("suggestCircuitAction")->trigger();
        auto* suggestion = child<CircuitSuggestionWindow>("circuitSuggestionWindow");
        QVERIFY(suggestion->isVisible());
        QCOMPARE(suggestion->result().ranking[0], 2);
        QVERIFY(!suggestion->result().stopped);
        QCOMPARE(suggestion->shownCandidate(), 2);
        QCOMPARE(child<QLabel>("rankLabel")->text(), QString("RANK: 1"));
        QVERIFY(!child<QLabel>("candidatePicture")->pixmap().isNull());
        QVERIFY(child<QLabel>("candidateCaption")->text().startsWith("Candidate 2: R1*(P1^(R2*W1))"));

        // Away from rank 1 and back: rank 1 shows candidate 2 again.
        auto* rank = child<QScrollBar>("rankScrollBar");
        rank->setValue(5);
        QCOMPARE(child<QLabel>("rankLabel")->text(), QString("RANK 5"));
        // If rank 5 holds no candidate (0), the shown candidate stays 2.
        QCOMPARE(suggestion->shownCandidate(), suggestion->result().ranking[4] ? suggestion->result().ranking[4] : 2);
        rank->setValue(1);
        QCOMPARE(suggestion->shownCandidate(), 2);
        saveScreenshot(suggestion);
        child<QPushButton>("suggestionOkButton")->click();
        QVERIFY(!suggestion->isVisible());
        // The user's own circuit is left as it was.
        QCOMPARE(window->workspace().circuit.code(), circuitBefore);
    }

    void stopEndsTheBatch()
    {
        // A batch that runs until it is stopped, polling as the fits do.
        int polls = 0;
        CircuitSuggestionWindow suggestion(nullptr, [&polls](const Workspace&, FitControl& control, FitDriverOptions) {
            SuggestionResult result;
            result.best.fill(kNoFitValue);
            while (!control.letEventsRun() && ++polls < 100000) QTest::qWait(1);
            result.stopped = control.stopRequested();
            result.ranking = rankCandidates(result.best);
            return result;
        });
        // Fires while run is blocked inside the batch loop and clicks Stop from the event loop.
        QTimer::singleShot(50, &suggestion,
                           [&suggestion] { suggestion.findChild<QPushButton*>("suggestionStopButton")->click(); });
        Workspace ws;
        const SuggestionResult& result = suggestion.run(ws, {});
        QVERIFY(result.stopped);
        // Staying under the cap shows the loop ended through Stop, not through the poll limit.
        QVERIFY(polls < 100000);
        // Nothing recorded: every candidate shares the first place, the last one takes it.
        QCOMPARE(result.ranking[0], 15);
        QCOMPARE(suggestion.shownCandidate(), 15);
        // After a stop, OK is enabled so the user can close the window.
        QVERIFY(suggestion.findChild<QPushButton*>("suggestionOkButton")->isEnabled());
    }
};

QTEST_MAIN(CircuitSuggestionWindowTest)
#include "circuit_suggestion_window_test.moc"
