#include "user_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace quorv::app {

QString DesktopDialogs::openFile(QWidget* parent, const QString& title, const QString& directory,
                                 const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, directory, filter);
}

QString DesktopDialogs::saveFile(QWidget* parent, const QString& title, const QString& directory,
                                 const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, title, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

void DesktopDialogs::message(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void DesktopDialogs::error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QApplication::applicationName(), text);
}

bool DesktopDialogs::confirm(QWidget* parent, const QString& caption, const QString& text)
{
    return QMessageBox::question(parent, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace quorv::app
