// What the user sees of the main window: click targets, the table's room and
// column widths, the chart's legend. Screenshots are taken by tools/window_screenshots.cpp.
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QtTest>

#include "impedance_chart.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::WindowFixture;

namespace {

// The box around the pixels of a colour family on the widget: the hint on the empty
// board is navy text, blended towards white at its edges.
QRect navyPixels(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() - c.red() > 40 && c.blue() - c.green() > 40) box |= QRect(x, y, 1, 1);
        }
    return box;
}

}  // namespace

class MainWindowLayoutTest : public QObject, private WindowFixture {
    Q_OBJECT

private:
    QTableView* table() { return child<QTableView>("parameterTable"); }

    void showAt(QSize size)
    {
        window->resize(size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // R1, CPE1 || R2, then CPE2 || R3 behind R2: seven parameter rows.
    void buildFiveElementCircuit()
    {
        buildRandlesByClicks();
        addElement(ElementKind::P, 2);
        addElement(ElementKind::R, 3, true);
    }

    // Rows 1 ... rows of the table lie wholly inside the visible part of the view.
    bool rowsVisible(int rows)
    {
        const QRect viewport = table()->viewport()->rect();
        for (int r = 0; r < rows; ++r)
            if (!viewport.contains(table()->visualRect(table()->model()->index(r, 0)))) return false;
        return true;
    }

private slots:
    void initTestCase() { useOwnSettings(); }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void theWholeStartHintOpensTheElementMenu()
    {
        showAt({1280, 800});
        auto* board = child<QWidget>("circuitBoard");
        auto* menu = child<QMenu>("placeElementMenu");
        const QRect hint = navyPixels(board);
        QVERIFY2(hint.width() > 100, "the start hint is drawn");
        for (int x : {hint.left() + 2, hint.center().x(), hint.right() - 2}) {
            QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(x, hint.center().y()));
            QTRY_VERIFY2(menu->isVisible(), qPrintable(QString("click at x = %1").arg(x)));
            menu->hide();
        }
        // Beside the hint the board does not react.
        QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(hint.right() + 40, hint.center().y() + 40));
        QTest::qWait(20);
        QVERIFY(!menu->isVisible());
        child<QAction>("placeResistorAction")->trigger();
        QCOMPARE(QString::fromStdString(window->workspace().circuit.code()), QString("R*"));
    }

    void tableColumnsShowTheirWholeTexts()
    {
        // A larger font than the usual widths were chosen for.
        const QFont usual = QApplication::font();
        QFont large = usual;
        large.setPointSize(usual.pointSize() + 3);
        QApplication::setFont(large);
        openWindow();
        showAt({1280, 800});
        loadExample("voigt_rc.txt");
        buildRandlesByClicks();
        child<QAction>("fitAction")->trigger();
        QAbstractItemModel* model = table()->model();
        QVERIFY(model->setData(model->index(0, 3), "7.6294E-05", Qt::EditRole));
        table()->selectColumn(3);  // its header is drawn in bold

        QHeaderView* header = table()->horizontalHeader();
        QFont bold = header->font();
        bold.setBold(true);
        const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int cellMargin = 2 * (table()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table()) + 1);
        for (int c = 0; c < model->columnCount() - 1; ++c) {
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(QFontMetrics(bold).horizontalAdvance(title) + headerMargin <= header->sectionSize(c),
                     qPrintable(title));
            for (int r = 0; r < model->rowCount(); ++r) {
                const QString text = model->index(r, c).data().toString();
                QVERIFY2(table()->fontMetrics().horizontalAdvance(text) + cellMargin <= table()->columnWidth(c),
                         qPrintable(QString("row %1 column %2: %3").arg(r + 1).arg(c).arg(text)));
            }
        }
        QApplication::setFont(usual);
    }

    void theTableShowsAFiveElementCircuit()
    {
        showAt({1280, 800});
        loadExample("randles_cpe_warburg.txt");
        buildFiveElementCircuit();
        QCOMPARE(table()->model()->rowCount(), 7);
        QVERIFY(rowsVisible(7));
        QVERIFY2(!table()->horizontalScrollBar()->isVisible(), "all columns fit beside the chart");
        // The smallest window keeps room for a few rows.
        window->resize(window->minimumSizeHint());
        QTest::qWait(20);
        QVERIFY(rowsVisible(5));
    }

    void theLegendNamesTheCurvesShown()
    {
        loadExample("voigt_rc.txt");
        buildRandlesByClicks();
        QCOMPARE(window->chart()->legendNames(), QStringList{"Experimental"});
        child<QAction>("fitAction")->trigger();
        child<QRadioButton>("simulationModeButton")->click();
        child<QAction>("simulateAction")->trigger();
        QCOMPARE(window->chart()->legendNames(), (QStringList{"Experimental", "Fitted", "Simulated"}));
        dialogs->confirmations.push_back(true);
        child<QAction>("clearFittedCurveAction")->trigger();
        QCOMPARE(window->chart()->legendNames(), (QStringList{"Experimental", "Simulated"}));
        child<QAction>("clearGraphAction")->trigger();
        QVERIFY(window->chart()->legendNames().isEmpty());
    }
};

QTEST_MAIN(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
