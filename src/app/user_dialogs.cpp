/*
 * Implements the desktop side of the dialog interface with Qt's standard file dialogs and message
 * boxes, plus the import preview dialog. Each method blocks in a modal dialog and turns the user's
 * answer into a text or a boolean, so callers never handle Qt dialog types. Both save variants
 * share one helper that differs only in whether choosing an existing file triggers a replace
 * question.
 */
#include "user_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "import_dialog.h"

namespace quorv::app {

QString DesktopDialogs::openFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, directory, filter);
}

namespace {

QString askSaveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                    const QString& defaultSuffix, bool confirmOverwrite)
{
    QFileDialog dialog(parent, title, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // The flag is inverted: confirmOverwrite true clears DontConfirmOverwrite, so Qt asks before
    // replacing a file, while appendFile passes false because an existing file is meant to be
    // added to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    // Cancel, or an accept with no selected file, gives the empty text that callers treat as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

QString DesktopDialogs::saveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                                 const QString& defaultSuffix)
{
    return askSaveFile(parent, title, directory, filter, defaultSuffix, true);
}

QString DesktopDialogs::appendFile(QWidget* parent, const QString& title, const QString& directory,
                                   const QString& filter, const QString& defaultSuffix)
{
    return askSaveFile(parent, title, directory, filter, defaultSuffix, false);
}

void DesktopDialogs::message(QWidget* parent, const QString& text)
{
    // The application name is the title of both the information box and the error box.
    QMessageBox::information(parent, QApplication::applicationName(), text);
}

void DesktopDialogs::error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QApplication::applicationName(), text);
}

bool DesktopDialogs::confirm(QWidget* parent, const QString& caption, const QString& text)
{
    // Only the Ok button gives true; Cancel or closing the box gives false.
    return QMessageBox::question(parent, caption, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool DesktopDialogs::acceptImport(QWidget* parent, const ImportedSpectrum& imported, const QString& fileName)
{
    ImportDialog dialog(imported, fileName, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace quorv::app
