#pragma once

#include <QDate>
#include <QString>
#include <memory>

class DataContext;
class EditingCommands;
class LanguageEngine;
class TextEditDialog;
class DeleteConfirmationDialog;
class QWidget;

// The editing commands of the main window: the description of the current object, the comment
// of the current result, the deletions and the marking by date, each followed by the lists read
// again with the right row current. They do nothing until the database is open.
class EditingActions {
public:
    EditingActions(QWidget *window, LanguageEngine &language, DataContext &data);
    ~EditingActions();

    // Made on the open database, and again after a restore.
    void open();
    void close();

    void editDescription();
    void editComment();
    void deleteObject();
    void deleteMarkedResults();
    // Behind a progress window titled `title`, which can cancel it.
    void markByDates(const QDate &from, const QDate &to, const QString &title);

    bool isOpen() const { return commands_ != nullptr; }

    TextEditDialog *FormEditName() const { return editor_; }
    DeleteConfirmationDialog *PytForm() const { return confirmation_; }

private:
    QWidget *window_;
    DataContext &data_;
    TextEditDialog *editor_;
    DeleteConfirmationDialog *confirmation_;
    std::unique_ptr<EditingCommands> commands_;
};
