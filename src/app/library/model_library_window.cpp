/*
 * Builds one tab for each caption libraryTabs returns. Each tab is a scroll area holding a grid of
 * radio buttons and circuit pictures drawn by circuitCodeImage from the entries' codes. Every tab
 * has its own QButtonGroup, kept in groups_ in tab order, so tab number n (counted from 1) finds
 * its group at n - 1; the button ids are the entries' positions. Clicking a picture opens the
 * entry's collection page when it has an address. "Send to EC panel" closes the dialog with accept
 * and emits the checked entry's circuit code.
 */
#include "library/model_library_window.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "circuit_picture.h"
#include "library/model_library.h"
#include "library/online_collection.h"

namespace quorv::app {
namespace {

// The most entries stacked in one column before the next column starts.
constexpr int kRowsPerColumn = 6;

// A picture that runs an action when clicked.
class PictureLink : public QLabel {
public:
    PictureLink(std::function<void()> onClick, QWidget* parent) : QLabel(parent), onClick_(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only the left button runs the action, and an empty function, used when an entry has no
        // address, leaves the picture inert.
        if (onClick_ && event->button() == Qt::LeftButton) onClick_();
    }

private:
    std::function<void()> onClick_;
};

// The tabs "2-4" and "8-11" stand their entries under a heading per element count;
// the other tabs hold one count and need none.
bool headedByElementCount(const std::string& tab) { return tab == "2-4" || tab == "8-11"; }

}  // namespace

ModelLibraryWindow::ModelLibraryWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("modelLibraryWindow");
    setWindowTitle("Library of Models");
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("libraryTabs");
    // Tab numbers start at 1 and must follow the order in which createTab fills groups_, because
    // sendSelected maps a number back to its group by position.
    int index = 0;
    for (const char* caption : libraryTabs()) tabs_->addTab(createTab(++index, caption), caption);
    layout->addWidget(tabs_, 1);

    auto* buttons = new QHBoxLayout;
    auto* online = new QPushButton("Online EC collection", this);
    online->setObjectName("onlineCollectionButton");
    connect(online, &QPushButton::clicked, this,
            [] { openPage(collectionMainAddress(collectionAddress().toStdString())); });
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("libraryCancelButton");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(online);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(1100, 700);
}

QString ModelLibraryWindow::collectionAddress()
{
    return QSettings("Quorvix", "Quorvane").value("collectionAddress", kDefaultCollectionAddress).toString();
}

void ModelLibraryWindow::openPage(const std::string& address)
{
    // No browser or no network: nothing to report.
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

QWidget* ModelLibraryWindow::createTab(int tabIndex, const char* caption)
{
    // The page has no parent yet; addTab in the constructor makes the tab widget its parent.
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    auto* area = new QScrollArea(page);
    area->setWidgetResizable(true);
    auto* content = new QWidget(area);
    auto* grid = new QGridLayout(content);
    grid->setHorizontalSpacing(24);
    // The group's parent is the window, so it lives as long as the window and keeps its selection
    // between uses.
    auto* group = new QButtonGroup(this);
    groups_.push_back(group);

    const bool headed = headedByElementCount(caption);
    const int firstRow = headed ? 1 : 0;
    // Screen order: column by column from the left, top to bottom; a new heading
    // starts a new column.
    int column = -1, row = kRowsPerColumn, heading = -1;
    for (const LibraryEntry& entry : libraryTab(caption)) {
        // On an unheaded tab, entries 1 to 6 fill column 0 and the seventh starts column 1. On a
        // headed tab, a new element count starts a new column even if the current one holds fewer
        // than 6 entries. A count with more than 6 entries continues in a further column without
        // repeating its heading.
        if (row == kRowsPerColumn || (headed && entry.elements != heading)) {
            ++column;
            row = 0;
            if (headed && entry.elements != heading) {
                heading = entry.elements;
                auto* title = new QLabel(QString("<b>%1</b>").arg(heading), content);
                // Headings take grid row 0, which a headed tab leaves free by starting its entries
                // at firstRow 1.
                grid->addWidget(title, 0, column, Qt::AlignLeft);
            }
        }
        // Object names combine the tab number and the entry position; tab 2, position 5 gives
        // "libraryEntry_2_5".
        const QString id = QString("%1_%2").arg(tabIndex).arg(entry.position);
        auto* cell = new QWidget(content);
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        auto* choice = new QRadioButton(cell);
        choice->setObjectName("libraryEntry_" + id);
        choice->setProperty("circuitCode", QString::fromLatin1(entry.code));
        // The entry's position doubles as the button id within the tab's group.
        group->addButton(choice, entry.position);
        // If the tab has an entry at position 1, it starts checked, so Send works before the user
        // picks anything.
        if (entry.position == 1) choice->setChecked(true);
        // Unlike the button above, each picture's address is fixed now from the current setting;
        // an empty result means the entry has no collection page.
        const std::string address = collectionEntryAddress(collectionAddress().toStdString(), entry);
        auto* picture = new PictureLink(
            address.empty() ? std::function<void()>{} : [address] { openPage(address); }, cell);
        picture->setObjectName("libraryPicture_" + id);
        picture->setPixmap(QPixmap::fromImage(circuitCodeImage(entry.code, font())));
        if (!address.empty()) {
            picture->setToolTip("Click to open on-line collection");
            picture->setCursor(Qt::PointingHandCursor);
        }
        cellLayout->addWidget(choice);
        cellLayout->addWidget(picture);
        cellLayout->addStretch();
        grid->addWidget(cell, firstRow + row, column, Qt::AlignLeft | Qt::AlignTop);
        ++row;
    }
    // A stretch row below the last possible entry row and a stretch column after the last used one
    // push the grid to the top left.
    grid->setRowStretch(firstRow + kRowsPerColumn, 1);
    grid->setColumnStretch(column + 1, 1);
    area->setWidget(content);
    pageLayout->addWidget(area, 1);

    auto* send = new QPushButton("Send to EC panel", page);
    send->setObjectName(QString("sendToBoardButton_%1").arg(tabIndex));
    connect(send, &QPushButton::clicked, this, [this, tabIndex] { sendSelected(tabIndex); });
    auto* sendRow = new QHBoxLayout;
    sendRow->addStretch();
    sendRow->addWidget(send);
    pageLayout->addLayout(sendRow);
    return page;
}

void ModelLibraryWindow::sendSelected(int tabIndex)
{
    // at throws std::out_of_range for a tab number with no group. No checked button sends nothing
    // and leaves the dialog open.
    QAbstractButton* chosen = groups_.at(static_cast<size_t>(tabIndex - 1))->checkedButton();
    if (!chosen) return;
    // Closed first: the board is rebuilt behind a window that is no longer in the way.
    accept();
    // The code comes from the property createTab stored on the button.
    emit circuitChosen(chosen->property("circuitCode").toString());
}

}  // namespace quorv::app
