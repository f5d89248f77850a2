/*
 * Reads the online help and home page addresses from the application settings, falling back to
 * built-in defaults. It passes an address to the desktop to open. It also builds the small "?"
 * help buttons and converts help texts to the form a message box shows.
 */
#include "help/help_links.h"

#include <QDesktopServices>
#include <QSettings>
#include <QToolButton>
#include <QUrl>

#include "help/online_help.h"
#include "help/short_help.h"

namespace quorv::app {

QString onlineHelpAddress()
{
    return QSettings("Quorvix", "Quorvane").value("onlineHelpAddress", kDefaultOnlineHelpAddress).toString();
}

QString homePageAddress()
{
    return QSettings("Quorvix", "Quorvane").value("homePageAddress", kDefaultHomePageAddress).toString();
}

void openAddress(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

QToolButton* shortHelpButton(const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText("?");
    button->setToolTip(kShortHelpHint);
    button->setAutoRaise(true);
    button->setFixedSize(17, 17);
    QFont underlined = button->font();
    underlined.setUnderline(true);
    underlined.setBold(true);
    button->setFont(underlined);
    return button;
}

// Each CR LF pair becomes a single LF, so "a\r\nb" gives "a\nb"; a lone LF is kept as it is.
QString helpText(const char* text) { return QString::fromUtf8(text).replace("\r\n", "\n"); }

}  // namespace quorv::app
