/*
 * Two small dialogs for spectrum arithmetic. SubtractElementDialog lists the subtractable
 * elements, shows one or two value boxes according to the chosen element's spec, and on OK closes
 * before emitting subtractRequested, so the receiver reads element, connection and valueTexts from
 * a dialog already closed. MultiplyDialog holds a factor text starting at "1" and on OK only emits
 * multiplyRequested, leaving the closing to the receiver.
 */
#include "analysis/subtract_element_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorv::app {

SubtractElementDialog::SubtractElementDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("subtractElementDialog");
    setWindowTitle("Subtract element");
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("<b>Subtract element using impedance data</b>", this);
    layout->addWidget(heading);
    series_ = new QRadioButton("Series", this);
    series_->setObjectName("seriesButton");
    series_->setToolTip("Series connection is supposed");
    // Series starts checked; connection() reports Parallel only when the parallel button is
    // checked, and Series in every other case.
    series_->setChecked(true);
    parallel_ = new QRadioButton("Parallel", this);
    parallel_->setObjectName("parallelButton");
    parallel_->setToolTip("Parallel connection is supposed");
    auto* connection = new QHBoxLayout;
    connection->addWidget(series_);
    connection->addWidget(parallel_);
    connection->addStretch(1);
    layout->addLayout(connection);
    auto* form = new QFormLayout;
    element_ = new QComboBox(this);
    element_->setObjectName("elementBox");
    // Combo indices follow the order of subtractableElements(), which element() relies on to map
    // the index back to a kind.
    for (const SubtractableElementSpec& spec : subtractableElements()) element_->addItem(spec.name);
    form->addRow("Select element:", element_);
    auto* valueRow = new QHBoxLayout;
    // values_ holds two boxes, so an element takes at most two values; box 0 is firstValueEdit,
    // box 1 secondValueEdit.
    for (size_t i = 0; i < values_.size(); ++i) {
        values_[i] = new QLineEdit(this);
        values_[i]->setObjectName(i == 0 ? "firstValueEdit" : "secondValueEdit");
        valueRow->addWidget(values_[i]);
    }
    form->addRow("Set values:", valueRow);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // accept() runs before the signal, so the dialog is closed when the handler reads the values
    // and stays closed even if they are not numbers.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        accept();
        emit subtractRequested();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(element_, &QComboBox::currentIndexChanged, this, &SubtractElementDialog::showBoxesOfElement);
    // Called once here so the boxes match the element selected at start, before any index change.
    showBoxesOfElement();
}

ElementKind SubtractElementDialog::element() const
{
    // A currentIndex of -1 (no selection) is clamped to 0, the first element.
    return subtractableElements()[static_cast<size_t>(std::max(0, element_->currentIndex()))].kind;
}

Connection SubtractElementDialog::connection() const
{
    return parallel_->isChecked() ? Connection::Parallel : Connection::Series;
}

void SubtractElementDialog::resetValues()
{
    for (QLineEdit* e : values_) e->clear();
}

void SubtractElementDialog::showBoxesOfElement()
{
    const SubtractableElementSpec& spec = subtractableElementSpec(element());
    for (size_t i = 0; i < values_.size(); ++i) {
        // Boxes beyond the element's valueCount are hidden and lose their placeholder; e.g.
        // valueCount 1 shows only the first box.
        values_[i]->setVisible(i < spec.valueCount);
        values_[i]->setPlaceholderText(i < spec.valueCount ? spec.placeholders[i] : "");
    }
}

std::vector<std::string> SubtractElementDialog::valueTexts() const
{
    std::vector<std::string> texts;
    // Only the boxes the element uses are read, trimmed, so old text in a hidden second box never
    // adds a value.
    for (size_t i = 0; i < subtractableElementSpec(element()).valueCount; ++i)
        texts.push_back(values_[i]->text().trimmed().toStdString());
    return texts;
}

MultiplyDialog::MultiplyDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("multiplyDialog");
    setWindowTitle("Normalize by surface area");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Multiply ReZ and -ImZ by:", this));
    factor_ = new QLineEdit("1", this);
    factor_->setObjectName("factorEdit");
    layout->addWidget(factor_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Unlike SubtractElementDialog, OK does not call accept here.
    connect(buttons, &QDialogButtonBox::accepted, this, &MultiplyDialog::multiplyRequested);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString MultiplyDialog::factorText() const { return factor_->text().trimmed(); }

}  // namespace quorv::app
