/*
 * Builds the About dialog: the program icon and name, credits, a link that opens the home page, a
 * read-only citation text and an OK button that accepts the dialog.
 */
#include "help/about_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "help/help_links.h"

namespace quorv::app {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("aboutDialog");
    setWindowTitle("About");
    auto* layout = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    // This falls back to the style's computer icon when the application has no window icon.
    const QIcon programIcon =
        qApp->windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : qApp->windowIcon();
    icon->setPixmap(programIcon.pixmap(48, 48));
    auto* name = new QLabel("<b>Quorvane 1.0</b>", this);
    name->setObjectName("productName");
    head->addWidget(icon);
    head->addWidget(name, 1);
    layout->addLayout(head);

    layout->addWidget(new QLabel("Developed 2024-2025.   Authors: the Quorvane development team", this));

    auto* partOf = new QHBoxLayout;
    partOf->addWidget(new QLabel("Quorvane is a part of the virtual spectrometer for  ", this));
    // The href is only a marker: the handler ignores it and always opens homePageAddress().
    auto* link = new QLabel("<a href=\"home\" style=\"color: blue\">Vantrel impedance technique</a>", this);
    link->setObjectName("homePageLink");
    link->setCursor(Qt::PointingHandCursor);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(link, &QLabel::linkActivated, this, [] { openAddress(homePageAddress()); });
    partOf->addWidget(link);
    partOf->addStretch();
    layout->addLayout(partOf);

    layout->addWidget(new QLabel("This standalone version works on common 2D impedance spectra.", this));

    auto* reference = new QPlainTextEdit(this);
    reference->setObjectName("referenceText");
    reference->setReadOnly(true);
    // The citation ends with the home page address, so it can be copied from the read-only editor.
    reference->setPlainText(
        "To cite the program: Quorvane 1.0, a program for the analysis of electrochemical impedance spectra "
        "by equivalent electric circuits, Kramers-Kronig tests and local operating models.\n"
        "Program page: " +
        homePageAddress());
    // The height is capped so the citation box does not take up the dialog.
    reference->setMaximumHeight(80);
    layout->addWidget(reference);

    layout->addWidget(new QLabel("The development was supported by an industrial research laboratory.", this));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("aboutOkButton");
    // As the default button, OK is pressed by the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(ok);
    layout->addLayout(okRow);
}

}  // namespace quorv::app
