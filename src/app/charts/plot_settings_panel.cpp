/*
 * A tabbed panel whose three series tabs restyle the measured, fitted and simulated curves, and
 * whose Plot tab controls the left and bottom axes, the axis title font and the background. Point
 * style, size, colour, angle, scale, font and increment edits take effect at once, each ending in
 * a replot. Typed ranges wait for OK, which calls apply. Each axis has an AxisControls record
 * holding its widgets and its last manual range; keepManualRanges restores that range after
 * another redraw has rescaled the axes. The panel starts hidden, and open fills the range fields
 * from the current axes.
 */
#include "charts/plot_settings_panel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include "charts/chart_style.h"
#include "text/number_parse.h"
#include "user_dialogs.h"

namespace quorv::app {
namespace {

// Pairs a name shown in the style boxes with a QCustomPlot shape; the order of kPointStyles is the
// order of the list.
struct PointStyle {
    const char* name;
    QCPScatterStyle::ScatterShape shape;
};

constexpr PointStyle kPointStyles[] = {
    {"Circle", QCPScatterStyle::ssCircle}, {"Triangle", QCPScatterStyle::ssTriangle},
    {"Square", QCPScatterStyle::ssSquare}, {"Down Triangle", QCPScatterStyle::ssTriangleInverted},
    {"Cross", QCPScatterStyle::ssPlus},    {"Diagonal Cross", QCPScatterStyle::ssCross},
    {"Star", QCPScatterStyle::ssStar},     {"Diamond", QCPScatterStyle::ssDiamond},
    {"Small Dot", QCPScatterStyle::ssDot},
};

// Surrounding spaces are allowed: " 12 " gives 12, while "1.5" or an empty text gives nullopt.
std::optional<int> parseInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Five significant digits, in exponent form when needed: 1234567 gives "1.2346e+06".
QString general5(double value) { return QString::number(value, 'g', 5); }

// Changes one property of a curve's scatter style.
template <typename Change>
void restyle(QCPCurve* curve, Change change)
{
    // The style is copied, changed and set back, then the chart is redrawn, so each edit shows at
    // once.
    QCPScatterStyle style = curve->scatterStyle();
    change(style);
    curve->setScatterStyle(style);
    curve->parentPlot()->replot();
}

}  // namespace

const QStringList& PlotSettingsPanel::pointStyleNames()
{
    // The list is built once, on the first call.
    static const QStringList names = [] {
        QStringList n;
        for (const PointStyle& s : kPointStyles) n << s.name;
        return n;
    }();
    return names;
}

PlotSettingsPanel::PlotSettingsPanel(QCustomPlot* plot, QCPCurve* measured, QCPCurve* fitted, QCPCurve* simulated,
                                     UserDialogs& dialogs, QWidget* parent)
    : QTabWidget(parent), plot_(plot), dialogs_(dialogs)
{
    setObjectName("plotSettingsPanel");
    setAutoFillBackground(true);
    // The axes must be assigned before plotTab runs, because axisBox captures a.axis in its
    // connections.
    left_.axis = plot->yAxis;
    bottom_.axis = plot->xAxis;
    // Only the measured tab gets a border width field, and only the fitted tab gets a Show points
    // box.
    addTab(seriesTab(measured, "measured", 3, true, false), "Experimental");
    addTab(seriesTab(fitted, "fitted", 2, false, true), "Calculated");
    addTab(seriesTab(simulated, "simulated", 2, false, false), "Simulated");
    addTab(plotTab(), "Plot");
    // The panel stays hidden until open is called.
    hide();
}

QPushButton* PlotSettingsPanel::okButton(QWidget* tab)
{
    auto* ok = new QPushButton("OK", tab);
    ok->setObjectName("plotSettingsOkButton");
    // Each tab has its own OK button, and all of them call apply.
    connect(ok, &QPushButton::clicked, this, &PlotSettingsPanel::apply);
    return ok;
}

void PlotSettingsPanel::pickColour(const std::function<void(const QColor&)>& set, const QColor& current)
{
    const QColor chosen = QColorDialog::getColor(current, this);
    // A cancelled colour dialog returns an invalid colour, and nothing changes.
    if (chosen.isValid()) set(chosen);
}

QWidget* PlotSettingsPanel::seriesTab(QCPCurve* curve, const char* prefix, int size, bool borderWidth,
                                      bool pointsOptional)
{
    auto* tab = new QWidget(this);
    auto* form = new QFormLayout(tab);
    // Object names join the prefix and the role, for example "measuredColourButton".
    auto name = [prefix](const char* role) { return QString(prefix) + role; };
    QCheckBox* showPoints = nullptr;
    if (pointsOptional) {
        showPoints = new QCheckBox("Show points", tab);
        showPoints->setObjectName(name("ShowPointsBox"));
        form->addRow(showPoints);
    }
    auto* colour = new QPushButton(pointsOptional ? "Colour" : "Point Colour", tab);
    colour->setObjectName(name("ColourButton"));
    // The chosen colour fills the points and also colours the curve's line pen.
    connect(colour, &QPushButton::clicked, this, [this, curve] {
        pickColour(
            [curve](const QColor& c) {
                restyle(curve, [&c](QCPScatterStyle& s) { s.setBrush(c); });
                QPen pen = curve->pen();
                pen.setColor(c);
                curve->setPen(pen);
            },
            curve->pen().color());
    });
    auto* border = new QPushButton(pointsOptional || borderWidth ? "Border Colour" : "Point Border Colour", tab);
    border->setObjectName(name("BorderColourButton"));
    connect(border, &QPushButton::clicked, this, [this, curve] {
        pickColour(
            [curve](const QColor& c) {
                // Only the colour changes; the border keeps its current pen width.
                restyle(curve, [&c](QCPScatterStyle& s) { s.setPen(QPen(c, s.pen().widthF())); });
            },
            curve->scatterStyle().pen().color());
    });
    auto* style = new QComboBox(tab);
    style->setObjectName(name("StyleBox"));
    // An editable box lets a name be typed, and only an exact list name changes the shape.
    style->setEditable(true);
    style->addItems(pointStyleNames());
    // currentTextChanged fires on each change of the text, typed keystrokes included.
    connect(style, &QComboBox::currentTextChanged, this, [curve](const QString& text) {
        // A text not in the list changes nothing.
        for (const PointStyle& s : kPointStyles)
            if (text == s.name) restyle(curve, [&s](QCPScatterStyle& st) { st.setShape(s.shape); });
    });
    auto* sizeEdit = new QLineEdit(QString::number(size), tab);
    sizeEdit->setObjectName(name("SizeEdit"));
    connect(sizeEdit, &QLineEdit::textEdited, this, [this, curve](const QString& text) {
        const auto value = parseInteger(text);
        // Sizes from 1 to 15 are accepted; anything else, a non-number included, gets a message
        // and leaves the curve as it is.
        if (!value || *value < 1 || *value > 15) {
            dialogs_.message(this, "Invalid size");
            return;
        }
        // Sizes count in points of the chart; the screen draws them twice as large.
        restyle(curve, [&value](QCPScatterStyle& s) { s.setSize(2.0 * *value); });
    });
    form->addRow(colour, border);
    form->addRow("Style", style);
    form->addRow("Size", sizeEdit);
    if (borderWidth) {
        auto* width = new QLineEdit("1", tab);
        width->setObjectName(name("BorderWidthEdit"));
        connect(width, &QLineEdit::textEdited, this, [this, curve](const QString& text) {
            const auto value = parseInteger(text);
            // Border widths from 1 to 3 are accepted.
            if (!value || *value < 1 || *value > 3) {
                dialogs_.message(this, "Invalid size");
                return;
            }
            restyle(curve, [&value](QCPScatterStyle& s) { s.setPen(QPen(s.pen().color(), *value)); });
        });
        form->addRow("Point border", width);
    }
    if (showPoints) {
        auto enable = [border, style, sizeEdit](bool on) {
            for (QWidget* w : std::initializer_list<QWidget*>{border, style, sizeEdit}) w->setEnabled(on);
        };
        // The point controls start disabled; the curve itself changes only when the box is
        // toggled.
        enable(false);
        connect(showPoints, &QCheckBox::toggled, this, [curve, enable, style, sizeEdit](bool on) {
            enable(on);
            // Unchecked gives ssNone, which hides the points; checked uses the shape whose name
            // matches the style box, and stays ssNone when the text matches no name.
            QCPScatterStyle::ScatterShape shape = QCPScatterStyle::ssNone;
            for (const PointStyle& s : kPointStyles)
                if (on && style->currentText() == s.name) shape = s.shape;
            // Uses the same doubling as the size field; text that is not a number converts to 0.
            const double pixels = 2.0 * sizeEdit->text().toInt();
            restyle(curve, [&](QCPScatterStyle& s) {
                s.setShape(shape);
                s.setSize(pixels);
            });
        });
    }
    form->addRow(okButton(tab));
    return tab;
}

QWidget* PlotSettingsPanel::axisBox(AxisControls& a, const char* prefix, const QString& title)
{
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    auto name = [prefix](const char* role) { return QString(prefix) + role; };
    a.automatic = new QCheckBox("Auto", box);
    a.automatic->setObjectName(name("AutoBox"));
    // Starts automatic; the autoChanged call at the end applies this state to the axis.
    a.automatic->setChecked(true);
    a.incrementLabel = new QLabel("Inc.", box);
    a.increment = new QLineEdit("0", box);
    a.increment->setObjectName(name("IncrementEdit"));
    a.maximum = new QLineEdit("1000", box);
    a.maximum->setObjectName(name("MaxEdit"));
    a.minimum = new QLineEdit("0", box);
    a.minimum->setObjectName(name("MinEdit"));
    auto* angle = new QLineEdit("0", box);
    angle->setObjectName(name("LabelAngleEdit"));
    auto* log = new QCheckBox("log", box);
    log->setObjectName(name("LogBox"));
    auto* font = new QPushButton("Font", box);
    font->setObjectName(name("FontButton"));
    grid->addWidget(a.automatic, 0, 0);
    grid->addWidget(a.incrementLabel, 0, 1);
    grid->addWidget(a.increment, 0, 2);
    grid->addWidget(new QLabel("-Max-", box), 1, 0);
    grid->addWidget(a.maximum, 1, 1, 1, 2);
    grid->addWidget(new QLabel("-Min-", box), 2, 0);
    grid->addWidget(a.minimum, 2, 1, 1, 2);
    grid->addWidget(new QLabel("Label Angle", box), 3, 0);
    grid->addWidget(angle, 3, 1);
    grid->addWidget(log, 3, 2);
    grid->addWidget(font, 4, 0, 1, 3);
    // The AxisControls record is a member of this panel, so the reference in the slot lives as
    // long as the connection.
    connect(a.automatic, &QCheckBox::toggled, this, [this, &a] { autoChanged(a); });
    connect(a.increment, &QLineEdit::textChanged, this, [this, &a] { incrementChanged(a); });
    QCPAxis* axis = a.axis;
    connect(angle, &QLineEdit::textEdited, this, [axis](const QString& text) {
        if (const auto value = parseInteger(text)) {
            // The angle is reduced modulo 360 and kept within -90..90: 450 gives 90, 100 gives 90,
            // and -200 gives -90.
            axis->setTickLabelRotation(std::clamp(*value % 360, -90, 90));
            axis->parentPlot()->replot();
        }
    });
    connect(log, &QCheckBox::toggled, this, [axis](bool on) {
        axis->setScaleType(on ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
        // Switching the scale installs a new decimal ticker, which replaces any fixed increment
        // that was set.
        setDecimalLabels(axis, 6, on);
        axis->parentPlot()->replot();
    });
    connect(font, &QPushButton::clicked, this, [this, axis] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, axis->tickLabelFont(), this);
        if (ok) {
            axis->setTickLabelFont(chosen);
            axis->parentPlot()->replot();
        }
    });
    // The initial call disables the manual fields and rescales the axis with its margin.
    autoChanged(a);
    return box;
}

QWidget* PlotSettingsPanel::plotTab()
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    auto* axes = new QHBoxLayout;
    axes->addWidget(axisBox(left_, "left", "Left axis"));
    axes->addWidget(axisBox(bottom_, "bottom", "Bottom axis"));
    layout->addLayout(axes);
    auto* buttons = new QHBoxLayout;
    auto* titleFont = new QPushButton("Axis Label Font", tab);
    titleFont->setObjectName("axisTitleFontButton");
    connect(titleFont, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // The dialog starts from the bottom axis title font; the chosen font applies to both axis
        // titles.
        const QFont chosen = QFontDialog::getFont(&ok, plot_->xAxis->labelFont(), this);
        if (!ok) return;
        plot_->xAxis->setLabelFont(chosen);
        plot_->yAxis->setLabelFont(chosen);
        plot_->replot();
    });
    auto* background = new QPushButton("Background Colour", tab);
    background->setObjectName("backgroundColourButton");
    connect(background, &QPushButton::clicked, this, [this] {
        pickColour(
            [this](const QColor& c) {
                // Going through setChartBackground lets copies and figures, drawn on white,
                // restore this colour afterwards.
                setChartBackground(plot_, c);
                plot_->replot();
            },
            chartBackground(plot_));
    });
    auto* defaultColour = new QPushButton("Default Colour", tab);
    defaultColour->setObjectName("defaultColourButton");
    connect(defaultColour, &QPushButton::clicked, this, [this] {
        setChartBackground(plot_, Qt::white);
        plot_->replot();
    });
    for (QPushButton* b : {titleFont, background, defaultColour}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(okButton(tab));
    layout->addLayout(buttons);
    return tab;
}

void PlotSettingsPanel::open()
{
    // The fields show the axes' current ranges, not the last manual ones.
    left_.maximum->setText(general5(left_.axis->range().upper));
    left_.minimum->setText(general5(left_.axis->range().lower));
    bottom_.maximum->setText(general5(bottom_.axis->range().upper));
    bottom_.minimum->setText(general5(bottom_.axis->range().lower));
    show();
    raise();
}

bool PlotSettingsPanel::leftAuto() const { return left_.automatic->isChecked(); }

bool PlotSettingsPanel::bottomAuto() const { return bottom_.automatic->isChecked(); }

void PlotSettingsPanel::setLeftAuto(bool on) { left_.automatic->setChecked(on); }

void PlotSettingsPanel::autoChanged(AxisControls& a)
{
    const bool on = a.automatic->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{a.increment, a.maximum, a.minimum, a.incrementLabel})
        w->setEnabled(!on);
    if (on) {
        a.manual.reset();
        // rescale(true) fits only the visible plottables; the margin is added on linear axes only,
        // so 0..100 becomes -4..104.
        a.axis->rescale(true);
        if (a.axis->scaleType() == QCPAxis::stLinear) a.axis->scaleRange(1.08);
    } else {
        // Turning Auto off keeps the current range as the manual one.
        a.manual = std::make_pair(a.axis->range().lower, a.axis->range().upper);
    }
    plot_->replot();
}

void PlotSettingsPanel::incrementChanged(AxisControls& a)
{
    const QString text = a.increment->text().trimmed();
    // An empty field counts as 0, which brings back automatic decimal ticks; a negative value is
    // refused.
    const auto value = text.isEmpty() ? std::optional<double>(0.0) : parseReal(text.toStdString());
    if (!value || *value < 0) {
        dialogs_.message(this, "Invalid increment");
        return;
    }
    // A logarithmic axis always gets decimal labels, whatever the increment.
    if (*value == 0 || a.axis->scaleType() == QCPAxis::stLogarithmic) {
        setDecimalLabels(a.axis, 6, a.axis->scaleType() == QCPAxis::stLogarithmic);
    } else {
        // A step of 0.5 puts a tick at every multiple of 0.5.
        auto fixed = QSharedPointer<QCPAxisTickerFixed>::create();
        fixed->setTickStep(*value);
        a.axis->setTicker(fixed);
    }
    plot_->replot();
}

bool PlotSettingsPanel::applyRange(AxisControls& a)
{
    const auto max = parseReal(a.maximum->text().trimmed().toStdString());
    const auto min = parseReal(a.minimum->text().trimmed().toStdString());
    if (!max || !min) {
        dialogs_.message(this, "Invalid numeric input");
        return false;
    }
    // An inverted range checks Auto, and the toggled signal makes autoChanged rescale the axis;
    // equal minimum and maximum are accepted.
    if (*max < *min) {
        a.automatic->setChecked(true);
        return false;
    }
    a.axis->setRange(*min, *max);
    a.manual = std::make_pair(*min, *max);
    return true;
}

void PlotSettingsPanel::apply()
{
    // The left axis is checked first, and a failure there returns before the bottom axis is
    // touched, leaving the panel open.
    if (!leftAuto() && !applyRange(left_)) return;
    if (!bottomAuto() && !applyRange(bottom_)) return;
    plot_->replot();
    hide();
}

void PlotSettingsPanel::keepManualRanges()
{
    // Only axes with Auto unchecked and a stored manual range are reset.
    for (AxisControls* a : {&left_, &bottom_})
        if (!a->automatic->isChecked() && a->manual) a->axis->setRange(a->manual->first, a->manual->second);
}

}  // namespace quorv::app
