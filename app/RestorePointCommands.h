#pragma once

#include "RestorePoints.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

class Database;
class LanguageEngine;
class RestorePointError;
class TRestorePointsForm;
class QWidget;

// The restore point commands of the main window: a restore point before every import and on
// request, and the restore window with its one confirmation. The main window lends the open
// database and says how to let go of it and take it up again around a restore.
class RestorePointCommands : public QObject {
    Q_OBJECT

public:
    struct DataHooks {
        std::function<void()> release; // drop everything that reads the database
        std::function<void()> reload;  // build it again on the reopened database and show it
        std::function<bool()> busy;    // an import is running
    };

    RestorePointCommands(QWidget *window, LanguageEngine &texts, Database &database, DataHooks hooks);
    ~RestorePointCommands() override;

    // How the commands talk to the user; tests replace them.
    std::function<void(const QString &message)> inform;
    std::function<bool(const QString &question)> confirm;

    // Restore points exist only for a database file on this computer.
    bool available() const;
    // After the database is opened: clears what an interrupted restore point or restore left.
    void recover();

    // Before an import stores anything. A failure is told to the user; the import then goes on.
    void beforeImport(const QByteArray &deviceSerial);
    // The command "make a restore point now".
    void makeByHand();
    // The command "restore": the window listing the points.
    void showWindow();
    // Asks once, then puts the point's state in place of the database's. True when it was restored.
    bool restore(const RestorePoint &point);

    RestorePoints *points() const { return points_.get(); }
    TRestorePointsForm *form() const { return form_; }

private:
    enum class Context { Import, Make, Restore };

    QString text(const char *key, const QString &english) const;
    QString failureText(const RestorePointError &error, Context context) const;
    void tell(const QString &message);
    bool ask(const QString &question);
    void refreshWindow();

    QWidget *window_;
    LanguageEngine &texts_;
    Database &database_;
    DataHooks hooks_;
    std::unique_ptr<RestorePoints> points_;
    TRestorePointsForm *form_;
};
