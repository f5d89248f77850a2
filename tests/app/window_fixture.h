#pragma once

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "circuit/parameter_table.h"
#include "main_window.h"
#include "scripted_dialogs.h"

namespace quorv::app::test {

// What the window tests share: a window over scripted dialogs and a private settings
// store, and the steps a user takes in it.
class WindowFixture {
protected:
    QTemporaryDir settingsDir;
    std::unique_ptr<MainWindow> window;
    ScriptedDialogs* dialogs = nullptr;

    // The remembered directory goes to a private settings store, never the user's.
    void useOwnSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path()); }

    void openWindow()
    {
        window.reset();
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        window = std::make_unique<MainWindow>(std::move(d));
    }

    bool enabled(const char* name) { return window->availability().isEnabled(name); }
    template <typename T>
    T* child(const char* name)
    {
        T* w = window->findChild<T*>(name);
        if (!w) qFatal("no control %s", name);
        return w;
    }
    QString cell(int row, int column) { return QString::fromStdString(window->workspace().table.cell(row, column)); }
    static QString example(const char* name) { return QString(QUORV_SOURCE_DIR) + "/examples/" + name; }

    // A file of the given bytes in the folder; an empty name when it cannot be written.
    static QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
    {
        QFile file(dir.path() + "/" + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return file.fileName();
    }

    // Triggers a command whose file dialog is answered with the path.
    void triggerWithFile(const char* action, const QString& path)
    {
        dialogs->files.push_back(path);
        child<QAction>(action)->trigger();
    }

    void loadExample(const char* name) { triggerWithFile("openDataFileAction", example(name)); }

    // Adds an element of the kind at element `at` (series or parallel), as the board's
    // menus do; the first element goes on the start line.
    void addElement(ElementKind kind, int at = -1, bool parallel = false)
    {
        window->boardClicked(at);
        if (at >= 0) parallel ? window->chooseParallel() : window->chooseSeries();
        window->placeElement(kind);
    }

    // R1 in series with (CPE1 parallel R2), by clicks on the board and its menus.
    void buildRandlesByClicks()
    {
        addElement(ElementKind::R);
        addElement(ElementKind::P, 0);
        addElement(ElementKind::R, 1, true);
    }

    // R1 in series with (C1 parallel R2), the circuit of voigt_rc.txt, with start values
    // near its fit. Rows: C1, R1, R2.
    void buildVoigtByClicks()
    {
        addElement(ElementKind::R);
        addElement(ElementKind::C, 0);
        addElement(ElementKind::R, 1, true);
        window->workspace().table.setCell(1, ParameterTable::kResultColumn, "3e-5");
        window->workspace().table.setCell(2, ParameterTable::kResultColumn, "30");
        window->workspace().table.setCell(3, ParameterTable::kResultColumn, "300");
    }

    // voigt_rc.txt fitted with its own circuit, from start values near its fit.
    void fitVoigtExample()
    {
        loadExample("voigt_rc.txt");
        buildVoigtByClicks();
        child<QAction>("fitAction")->trigger();
    }
};

}  // namespace quorv::app::test
