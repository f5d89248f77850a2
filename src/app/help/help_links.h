#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace quorv::app {

// The pages the Help menu and the About box open in the browser. The addresses
// are settings with defaults, so that a mirror can be used.
QString onlineHelpAddress();
QString homePageAddress();
// Asks the desktop to open the address; a missing browser or network is not reported.
void openAddress(const QString& address);

// A small "?" button with the hint "Short help"; clicking it shows the text.
QToolButton* shortHelpButton(const char* name, QWidget* parent);

// A help text as a message box shows it: the texts break lines with CR LF.
QString helpText(const char* text);

}  // namespace quorv::app
