#pragma once

#include <QDialog>

#include "report/html_report.h"

class QCheckBox;

namespace quorv::app {

// "Create Report": the tick boxes of the report's sections and the button that
// starts it. The dialog does not block the main window, and the boxes keep their
// state between uses; the main window writes the report.
class ReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportDialog(QWidget* parent = nullptr);

    ReportOptions options() const;

signals:
    void createRequested(const quorv::ReportOptions& options);

private:
    QCheckBox* box(const char* name, const char* caption);

    QCheckBox* fileName_;
    QCheckBox* circuit_;
    QCheckBox* spectrum_;
    QCheckBox* parameters_;
    QCheckBox* statistics_;
    QCheckBox* algorithm_;
    QCheckBox* iterations_;
    QCheckBox* function_;
};

}  // namespace quorv::app
