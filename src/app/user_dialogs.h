#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace quorv {
struct ImportedSpectrum;
}

namespace quorv::app {

// Every file and message dialog the window opens goes through this interface, so
// that tests can answer them without a screen.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The chosen file, or an empty text when the dialog was cancelled.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& directory,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                             const QString& defaultSuffix) = 0;
    // A save dialog for a file that is added to: a new name or an existing file,
    // without the question whether to replace it.
    virtual QString appendFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                               const QString& defaultSuffix) = 0;
    // A message box with an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // The generic error dialog of an error no command handles.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // An OK/Cancel question; true for OK.
    virtual bool confirm(QWidget* parent, const QString& caption, const QString& text) = 0;
    // The preview of an imported file (ImportDialog); true for OK.
    virtual bool acceptImport(QWidget* parent, const ImportedSpectrum& imported, const QString& fileName) = 0;
};

// The real dialogs of the desktop.
class DesktopDialogs : public UserDialogs {
public:
    QString openFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                     const QString& defaultSuffix) override;
    QString appendFile(QWidget* parent, const QString& title, const QString& directory, const QString& filter,
                       const QString& defaultSuffix) override;
    void message(QWidget* parent, const QString& text) override;
    void error(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& caption, const QString& text) override;
    bool acceptImport(QWidget* parent, const ImportedSpectrum& imported, const QString& fileName) override;
};

}  // namespace quorv::app
