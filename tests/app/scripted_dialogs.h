#pragma once

#include <QString>
#include <QStringList>
#include <deque>

#include "user_dialogs.h"

namespace quorv::app::test {

// Answers the window's dialogs from queues filled by the test, and records the
// messages it was shown.
class ScriptedDialogs : public UserDialogs {
public:
    std::deque<QString> files;  // answers of the open and save dialogs, in order
    std::deque<bool> confirmations;
    std::deque<bool> importAnswers;  // OK (true) or Cancel of the import previews, in order
    QStringList importPreviews;      // the file names the import previews showed
    QStringList messages;
    QStringList errors;
    QStringList fileDialogs;  // "open", "save" or "append", in the order asked

    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return next("open"); }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return next("save");
    }
    QString appendFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return next("append");
    }
    void message(QWidget*, const QString& text) override { messages << text; }
    void error(QWidget*, const QString& text) override { errors << text; }
    bool confirm(QWidget*, const QString&, const QString&) override
    {
        if (confirmations.empty()) return false;
        bool answer = confirmations.front();
        confirmations.pop_front();
        return answer;
    }

    bool acceptImport(QWidget*, const ImportedSpectrum&, const QString& fileName) override
    {
        importPreviews << fileName;
        if (importAnswers.empty()) return false;
        bool answer = importAnswers.front();
        importAnswers.pop_front();
        return answer;
    }

private:
    QString next(const char* kind)
    {
        fileDialogs << kind;
        if (files.empty()) return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

}  // namespace quorv::app::test
