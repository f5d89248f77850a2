/*
 * Builds a preview of an ImportedSpectrum before it is loaded: a summary line with the file,
 * format, point count and frequency span, a table of the first rows whose headers name each
 * column's role, and the importer's notes. The imported data is read only while the dialog is
 * built and is not stored. The Ok and Cancel buttons map to accept and reject, which is all the
 * caller gets back.
 */
#include "import_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "files/import/import_result.h"
#include "support/constants.h"

namespace quorv::app {
namespace {

QString summaryOf(const ImportedSpectrum& imported, const QString& fileName)
{
    const MeasuredSpectrum& s = imported.spectrum;
    QString text = QString("%1: %2, %3 points").arg(fileName, QString::fromStdString(imported.format)).arg(s.size());
    // An empty spectrum stops at the count, since minmax_element on an empty range returns end
    // iterators that must not be dereferenced.
    if (s.empty()) return text;
    auto [low, high] = std::minmax_element(s.omega.begin(), s.omega.end());
    // The smallest and largest omega are passed through hertzFrequency and printed with six
    // significant digits.
    return text +
           QString(" from %1 Hz to %2 Hz")
               .arg(QString::number(hertzFrequency(*low), 'g', 6), QString::number(hertzFrequency(*high), 'g', 6));
}

// A column's header: its name as written, and under it what it is read as.
QString columnHeader(const ImportedSpectrum& imported, std::size_t column)
{
    QString name = QString::fromStdString(imported.columnNames[column]);
    // An unnamed column is labelled by its 1-based position, so the third column becomes "column
    // 3".
    if (name.isEmpty()) name = QString("column %1").arg(column + 1);
    const std::string& role = imported.columnRoles[column];
    // An empty role marks a column the spectrum was not read from.
    return name + "\n" + (role.empty() ? QString("(not read)") : "read as " + QString::fromStdString(role));
}

QTableWidget* previewTable(const ImportedSpectrum& imported, QWidget* parent)
{
    // The column count comes from columnNames, and columnRoles is indexed with the same numbers,
    // so it must hold at least as many entries.
    const int columns = static_cast<int>(imported.columnNames.size());
    auto* table = new QTableWidget(static_cast<int>(imported.firstRows.size()), columns, parent);
    table->setObjectName("importPreview");
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (int c = 0; c < columns; ++c) headers << columnHeader(imported, static_cast<std::size_t>(c));
    table->setHorizontalHeaderLabels(headers);
    // The columns the spectrum comes from stand out.
    for (int c = 0; c < columns; ++c) {
        if (imported.columnRoles[static_cast<std::size_t>(c)].empty()) continue;
        QFont bold = table->horizontalHeaderItem(c)->font();
        bold.setBold(true);
        table->horizontalHeaderItem(c)->setFont(bold);
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        const std::vector<std::string>& row = imported.firstRows[static_cast<std::size_t>(r)];
        // A short row leaves its trailing cells empty, and cells beyond the header count are not
        // shown.
        for (int c = 0; c < columns && c < static_cast<int>(row.size()); ++c)
            table->setItem(r, c, new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)])));
    }
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

}  // namespace

ImportDialog::ImportDialog(const ImportedSpectrum& imported, const QString& fileName, QWidget* parent) : QDialog(parent)
{
    setObjectName("importDialog");
    setWindowTitle("Import Instrument File");
    auto* layout = new QVBoxLayout(this);

    auto* summary = new QLabel(summaryOf(imported, fileName), this);
    summary->setObjectName("importSummary");
    layout->addWidget(summary);
    // %1 counts the rows kept for the preview, which can differ from the number of points in the
    // summary.
    layout->addWidget(new QLabel(QString("First rows of the table (%1 shown):").arg(imported.firstRows.size()), this));
    // Stretch factor 1: the table takes the extra height when the dialog grows.
    layout->addWidget(previewTable(imported, this), 1);

    layout->addWidget(new QLabel("What the import noticed:", this));
    auto* notes = new QPlainTextEdit(this);
    notes->setObjectName("importNotes");
    notes->setReadOnly(true);
    QStringList lines;
    for (const std::string& note : imported.notes) lines << QString::fromStdString(note);
    // One note per line, in the order the importer recorded them.
    notes->setPlainText(lines.join('\n'));
    layout->addWidget(notes);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("importButtons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 520);
}

}  // namespace quorv::app
