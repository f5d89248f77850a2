#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "analyses/element_subtraction.h"
#include "analyses/impedance_arithmetic.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quorv::app {

// "Subtract element": the element, its value(s) and the connection. OK hands the
// choice to the window (subtractRequested) and closes, also when the values turn
// out not to be numbers. The element and connection are kept between uses; the
// value boxes start empty each time, showing the parameter names.
class SubtractElementDialog : public QDialog {
    Q_OBJECT
public:
    explicit SubtractElementDialog(QWidget* parent = nullptr);

    // Empties the value boxes, before the dialog is shown again.
    void resetValues();
    ElementKind element() const;
    Connection connection() const;
    // The texts of the chosen element's boxes, in reading order.
    std::vector<std::string> valueTexts() const;

signals:
    void subtractRequested();

private:
    void showBoxesOfElement();

    QComboBox* element_;
    QRadioButton* series_;
    QRadioButton* parallel_;
    std::array<QLineEdit*, 2> values_{};
};

// "Normalize by surface area": the factor ReZ and -ImZ are multiplied by. OK hands
// the text to the window, which closes the dialog once the factor was applied.
class MultiplyDialog : public QDialog {
    Q_OBJECT
public:
    explicit MultiplyDialog(QWidget* parent = nullptr);
    QString factorText() const;

signals:
    void multiplyRequested();

private:
    QLineEdit* factor_;
};

}  // namespace quorv::app
