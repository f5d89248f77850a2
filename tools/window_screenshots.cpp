// Writes pictures of the main window for review: empty at 1280x800, after a fit and a
// simulation at 1280x800, and at its smallest size.
//   cmake --build build --target qv_window_screenshots
//   QT_QPA_PLATFORM=offscreen build/tests/app/qv_window_screenshots OUTPUT_FOLDER
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <cstdio>

#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;

namespace {

// Drives the fixture's window through the steps a user would take and grabs it into PNG files.
class Screenshots : private test::WindowFixture {
public:
    // Returns 0 once all three pictures are written, or 1 at the first failed save, which skips
    // the later steps.
    int run(const QString& dir)
    {
        useOwnSettings();
        openWindow();
        window->resize(1280, 800);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return fail("the window was never shown");
        // These short waits let queued events run, so the grab shows the settled layout.
        QTest::qWait(50);
        if (!save(dir + "/main_window_empty_1280x800.png")) return 1;
        loadExample("randles_cpe_warburg.txt");
        buildRandlesByClicks();
        addElement(ElementKind::W, 2);
        addElement(ElementKind::L, 0);
        // Start values as a user reads them off the plot.
        QAbstractItemModel* model = child<QTableView>("parameterTable")->model();
        const char* start[] = {"20", "200", "150", "2e-5", "0.85", "1e-6"};
        // Column 3 receives the start values for the six parameter rows, in the order of start[].
        for (int row = 0; row < 6; ++row) model->setData(model->index(row, 3), start[row], Qt::EditRole);
        child<QAction>("fitAction")->trigger();
        // The simulate action runs in simulation mode, then fitting mode is restored for the
        // picture.
        child<QRadioButton>("simulationModeButton")->click();
        child<QAction>("simulateAction")->trigger();
        child<QRadioButton>("fittingModeButton")->click();
        QTest::qWait(50);
        if (!save(dir + "/main_window_fit_1280x800.png")) return 1;
        window->resize(window->minimumSizeHint());
        QTest::qWait(50);
        return save(dir + "/main_window_smallest.png") ? 0 : 1;
    }

private:
    bool save(const QString& path)
    {
        // grab renders the widget into a pixmap, and save chooses the image format from the file
        // suffix.
        if (window->grab().save(path)) return true;
        fail(qPrintable("cannot write " + path));
        return false;
    }
    // Always returns 1, so callers can pass its result on as the exit status.
    static int fail(const char* what)
    {
        std::fprintf(stderr, "qv_window_screenshots: %s\n", what);
        return 1;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A wrong argument count exits with 2, unlike the 1 used for failed steps.
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_window_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    return Screenshots().run(QString::fromLocal8Bit(argv[1]));
}
