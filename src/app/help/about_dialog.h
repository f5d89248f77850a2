#pragma once

#include <QDialog>

namespace quorv::app {

// "About": the product name, the credits, the program's reference and its page.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace quorv::app
