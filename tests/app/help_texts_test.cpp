/*
 * Checks the help the user can reach: unit tooltips on parameter rows, the "?" buttons with their
 * texts, the help and home-page menu actions, and the about box. Each test gets a new window from
 * the fixture. Messages are read back from dialogs->messages, and opened links from a UrlRecorder
 * made in the test. The unit check is data-driven: one row per parameter label, each run against a
 * circuit that holds one element of each kind.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include "help/about_dialog.h"
#include "help/short_help.h"
#include "url_recorder.h"
#include "window_fixture.h"

using namespace quorv;
using namespace quorv::app;
using quorv::app::test::UrlRecorder;
using quorv::app::test::WindowFixture;

class HelpTextsTest : public QObject, private WindowFixture {
    Q_OBJECT

private:
    // The tooltip of the parameter row whose label is the text, "" when there is none.
    QString rowTooltip(const QString& label)
    {
        // Searches column 0 by trimmed label and takes the tooltip from the last column of the
        // same row. It returns an empty string when no row matches, so the contains() check then
        // fails with the label in its message.
        QAbstractItemModel* model = child<QTableView>("parameterTable")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString().trimmed() == label)
                return model->index(row, model->columnCount() - 1).data(Qt::ToolTipRole).toString();
        return {};
    }

private slots:
    void initTestCase() { useOwnSettings(); }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void parameterRowsCarryTheirUnits_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("unit");
        // Each row pairs a parameter label with a unit text its tooltip must contain.
        QTest::newRow("resistance") << "R1"
                                    << "Ohm";
        QTest::newRow("capacitance") << "C1"
                                     << "F";
        QTest::newRow("inductance") << "L1"
                                    << "H";
        QTest::newRow("Warburg") << "Aw1"
                                 << "Ohm*s^-1/2";
        QTest::newRow("CPE coefficient") << "P1"
                                         << "Ohm^-1*s^n";
        QTest::newRow("CPE exponent") << "n1"
                                      << "exponent";
        QTest::newRow("Warburg short") << "Wsr1"
                                       << "Ohm*s^-1/2";
        QTest::newRow("Warburg open") << "Woc1"
                                      << "s^1/2";
        QTest::newRow("Gerischer") << "Kg1"
                                   << "s^-1";
    }

    void parameterRowsCarryTheirUnits()
    {
        QFETCH(QString, label);
        QFETCH(QString, unit);
        // One element of each kind is added at consecutive positions after the first R, so every
        // label in the data table has a row.
        addElement(ElementKind::R);
        int at = 0;
        for (ElementKind kind : {ElementKind::C, ElementKind::L, ElementKind::W, ElementKind::P, ElementKind::D,
                                 ElementKind::A, ElementKind::G})
            addElement(kind, at++);
        const QString tip = rowTooltip(label);
        QVERIFY2(tip.contains(unit), qPrintable(label + ": " + tip));
    }

    void shortHelpButtonsShowTheirTexts()
    {
        // Each button is paired with the help constant whose text it should show.
        const std::pair<const char*, const char*> buttons[] = {{"tableShortHelpButton", kTableShortHelp},
                                                               {"circuitShortHelpButton", kCircuitShortHelp},
                                                               {"plotShortHelpButton", kPlotShortHelp},
                                                               {"settingsShortHelpButton", kSettingsShortHelp}};
        for (const auto& [name, text] : buttons) {
            auto* button = child<QToolButton>(name);
            QCOMPARE(button->text(), QString("?"));
            QCOMPARE(button->toolTip(), QString("Short help"));
            button->click();
            // The constant may use CRLF line ends, and the shown message is compared after turning
            // them into plain newlines.
            QCOMPARE(dialogs->messages.last(), QString(text).replace("\r\n", "\n"));
        }
        // Four clicks give exactly four messages, and the first is the table help.
        QCOMPARE(dialogs->messages.size(), 4);
        QVERIFY(dialogs->messages[0].startsWith("\"CIRCUIT PARAMETERS. CONSTRAINTS AND RESULTS\" table is \n"));
    }

    void userElementHelpIsOnItsPage()
    {
        child<QToolButton>("userElementHelpButton")->click();
        QVERIFY(dialogs->messages.last().startsWith("U - User Defined element"));
        // The user element's formula field explains its parameter names in a tooltip.
        QVERIFY(child<QLineEdit>("reFormulaEdit")->toolTip().contains("P1 ... Pk"));
    }

    void helpMenuOpensItsPages()
    {
        // While browser lives, URLs the commands open are collected in browser.opened.
        UrlRecorder browser;
        child<QAction>("onlineHelpAction")->trigger();
        child<QAction>("homePageAction")->trigger();
        QCOMPARE(browser.opened.size(), 2);
        QVERIFY(browser.opened[0].toString().endsWith("/help.html"));
        // Online help goes to the help page and the home-page action to another page.
        QVERIFY(!browser.opened[1].toString().endsWith("/help.html"));
        QCOMPARE(child<QAction>("homePageAction")->text(), QString("Vantrel Home Page"));
        QVERIFY(enabled("aboutAction"));
    }

    void aboutBoxNamesTheProductAndLinksItsHomePage()
    {
        UrlRecorder browser;
        AboutDialog about;
        QCOMPARE(about.windowTitle(), QString("About"));
        QCOMPARE(about.findChild<QLabel*>("productName")->text(), QString("<b>Quorvane 1.0</b>"));
        auto* link = about.findChild<QLabel*>("homePageLink");
        // Emitting the label's linkActivated signal acts as a click on the home-page link.
        emit link->linkActivated("home");
        QCOMPARE(browser.opened.size(), 1);
    }
};

QTEST_MAIN(HelpTextsTest)
#include "help_texts_test.moc"
