// A data file that ends before the points it announces: the points it holds are loaded
// and the user is told how many.
#include <QFile>

#include "files/data_reader.h"
#include "window_fixture.h"

using namespace quorv;
using quorv::app::test::WindowFixture;

class DataFileNoteTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { useOwnSettings(); }
    void init() { openWindow(); }
    void cleanup() { window.reset(); }

    void shortFileLoadsWhatItHoldsAndSaysSo()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/short.txt";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("5\n10 -1 1000\n20 -5 100\n30 -10 10\n");
        file.close();
        triggerWithFile("openDataFileAction", path);
        QCOMPARE(window->workspace().measured.size(), size_t(3));
        QCOMPARE(dialogs->messages, QStringList{QString::fromStdString(shortFileNote(3, 5))});

        // A complete file says nothing.
        loadExample("voigt_rc.txt");
        QCOMPARE(dialogs->messages.size(), 1);
    }
};

QTEST_MAIN(DataFileNoteTest)
#include "data_file_note_test.moc"
