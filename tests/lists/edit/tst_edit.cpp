/*
 * Exercises the editing commands for list data against a fresh test database. They cover the
 * description and comment editor, the delete confirmation, storing cut texts and marking results
 * by date. A command shows its dialog modally, so each GUI test first arms a step with whenShown;
 * the command returns only after that step has answered. Rows are added through the first
 * connection with addResult or the store procedures. They are checked through the second
 * connection, so each check sees only what was committed. Session ties one database, one main
 * window and both dialogs to one EditingCommands.
 */
#include "DeleteConfirmationDialog.h"
#include "EditingCommands.h"
#include "KxError.h"
#include "ListDataChanges.h"
#include "StoreProcedures.h"
#include "TestDatabase.h"
#include "TextEditDialog.h"

#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Runs `step` as soon as the code under test shows `dialog` modally. A step that fails
// half-way leaves the dialog open; it is then closed with Cancel so the test cannot hang.
void whenShown(QDialog &dialog, std::function<void()> step) {
    // The zero-delay timer, tied to the dialog, fires from the event loop the modal dialog runs,
    // so the step finds the dialog open. A failing QVERIFY returns from the step early, which is
    // why the visibility check and reject follow it.
    QTimer::singleShot(0, &dialog, [&dialog, step] {
        QVERIFY2(dialog.isVisible(), "the dialog was expected to be open");
        step();
        if (dialog.isVisible())
            dialog.reject();
    });
}

// Types `text` key by key; unlike QTest::keyClicks it takes letters beyond Latin-1.
void typeText(QWidget *widget, const QString &text) {
    // Sends each character as a press and a release carrying only its text, with Qt::Key_unknown
    // as key code, so the widget inserts it as typed text.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Inserts one result in a committed transaction of its own, so the second connection sees it, and
// returns the IDWYN that the returning clause hands back. DANE2 is always 400.
int addResult(TestDatabase &t, int idob, const QDateTime &when, const QVariant &rezi1) {
    QSqlDatabase db = t.db();
    db.transaction();
    QSqlQuery query(db);
    // Each result gets a record number of its own: the database keeps one result per object,
    // time and record number.
    static int record = 0;
    query.prepare(
        "insert into WYNIKI (IDOB, DATACZAS, DANE2, DANE3, REZI1) values (?, ?, 400, ?, ?) returning IDWYN");
    query.bindValue(0, idob);
    query.bindValue(1, when);
    query.bindValue(2, ++record);
    query.bindValue(3, rezi1);
    if (!query.exec() || !query.next())
        qFatal("cannot add a result");
    const int idwyn = query.value(0).toInt();
    query.finish();
    db.commit();
    return idwyn;
}

// Keys read through the second connection, in key order.
QList<int> keysFromSecond(TestDatabase &t, const QString &sql) {
    // Reads in a transaction of its own on the second connection, so only committed rows are seen.
    // The row order is whatever the given SQL asks for.
    QSqlDatabase db = t.second();
    db.transaction();
    QSqlQuery query(db);
    if (!query.exec(sql))
        qFatal("query failed");
    QList<int> keys;
    while (query.next())
        keys << query.value(0).toInt();
    query.finish();
    db.commit();
    return keys;
}

// A main window, the two dialogs and the commands over a fresh database.
struct Session {
    // Members are built in declaration order: the database and main window exist before the
    // dialogs and the commands that use them. On destruction the dialogs go before their parent
    // window, so the window finds no child left to delete.
    TestDatabase t;
    QWidget mainWindow;
    TextEditDialog editor{&mainWindow};
    DeleteConfirmationDialog confirmation{&mainWindow};
    EditingCommands commands{t.db(), &mainWindow, editor, confirmation};

    Session() {
        // The 1400 × 662 size matches the client area used by the placement cases.
        mainWindow.setGeometry(100, 50, 1400, 662);
        mainWindow.show();
    }
    // Both lookups read through the second connection, so they show only what the commands
    // committed.
    QVariant opis(int idob) {
        return t.scalarFromSecond(QString("select OPIS from OBIEKTY where IDOB = %1").arg(idob));
    }
    QVariant rezc(int idwyn) {
        return t.scalarFromSecond(QString("select REZC from WYNIKI where IDWYN = %1").arg(idwyn));
    }
};

} // namespace

class TestEdit : public QObject {
    Q_OBJECT

private slots:
    void editorOkAndCancel_data() {
        QTest::addColumn<bool>("comment");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariant>("expected");
        // A null QVariant of string type, so the checks can tell a stored null from an empty text.
        const QVariant null(QMetaType(QMetaType::QString));
        for (bool comment : {false, true}) {
            const char *field = comment ? "comment" : "description";
            QTest::addRow("%s cancel button", field)
                << comment << QVariant("Stara") << "cancel" << QVariant("Stara");
            QTest::addRow("%s escape", field)
                << comment << QVariant("Stara") << "escape" << QVariant("Stara");
            QTest::addRow("%s cancel keeps null", field) << comment << null << "cancel" << null;
            QTest::addRow("%s ok unchanged", field)
                << comment << QVariant("Stara") << "ok" << QVariant("Stara");
            // Writing the unchanged empty text turns null into an empty text: OK always writes.
            QTest::addRow("%s ok unchanged null", field) << comment << null << "ok" << QVariant("");
            QTest::addRow("%s ok typed", field)
                << comment << QVariant("Stara") << "type" << QVariant("Stara\nŁaciata ż");
        }
    }

    void editorOkAndCancel() {
        QFETCH(bool, comment);
        QFETCH(QVariant, stored);
        QFETCH(QString, action);
        QFETCH(QVariant, expected);

        Session s;
        const int idob = StoreProcedures(s.t.db()).updateObjectTemp(5, 1, "Mucka");
        const int idwyn = addResult(s.t, idob, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 0);
        // Writes the same starting text into the object's OPIS and its result's REZC, as SQL null
        // or as a quoted literal. The column that is not edited can then be compared with it
        // afterwards.
        s.t.exec(QString("update OBIEKTY set OPIS = %1 where IDOB = %2")
                     .arg(stored.isNull() ? "null" : "'" + stored.toString() + "'")
                     .arg(idob));
        s.t.exec(QString("update WYNIKI set REZC = %1 where IDWYN = %2")
                     .arg(stored.isNull() ? "null" : "'" + stored.toString() + "'")
                     .arg(idwyn));

        whenShown(s.editor, [&] {
            // The editor shows the description label or the comment label by subject, and opens on
            // the text it was given.
            QCOMPARE(s.editor.LabDesc->isVisible(), !comment);
            QCOMPARE(s.editor.LabComnt->isVisible(), comment);
            QCOMPARE(s.editor.Memo1->toPlainText(), stored.toString());
            if (action == "cancel") {
                QTest::mouseClick(s.editor.BitBtn2, Qt::LeftButton);
            } else if (action == "escape") {
                QTest::keyClick(s.editor.Memo1, Qt::Key_Escape);
            } else if (action == "ok") {
                QTest::mouseClick(s.editor.BitBtn1, Qt::LeftButton);
            } else {
                // Enter starts a new line in the box; the dialog stays open.
                QTest::keyClick(s.editor.Memo1, Qt::Key_Return);
                QVERIFY(s.editor.isVisible());
                typeText(s.editor.Memo1, "Łaciata ż");
                QTest::mouseClick(s.editor.BitBtn1, Qt::LeftButton);
            }
        });
        // Each command shows the editor modally and runs the armed step inside. It returns true
        // for OK even when the text is unchanged, and false for Cancel and Escape.
        const bool changed = comment ? s.commands.editComment(idwyn, stored.toString())
                                     : s.commands.editDescription(idob, stored.toString());

        QCOMPARE(changed, action == "ok" || action == "type");
        const QVariant descriptionNow = s.opis(idob);
        const QVariant commentNow = s.rezc(idwyn);
        // Null is checked apart from the text, since toString gives an empty text both for null
        // and for an empty text.
        QCOMPARE((comment ? commentNow : descriptionNow).isNull(), expected.isNull());
        QCOMPARE((comment ? commentNow : descriptionNow).toString(), expected.toString());
        // The other column is untouched.
        QCOMPARE((comment ? descriptionNow : commentNow).toString(), stored.toString());
    }

    // Another computer saves the same text while it is open in the editor here: the save here
    // does not overwrite it silently; the question shows both texts and the user's choice stays.
    void editConflictIsAskedAndTheChoiceStays_data() {
        // Per field there are four cases: keep the user's text, keep the other computer's text,
        // keep the other computer's emptied text, and a save equal to theirs, which asks nothing.
        QTest::addColumn<bool>("comment");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("answer"); // "mine", "theirs" or "" for no question expected
        QTest::addColumn<QString>("expected");
        for (bool comment : {false, true}) {
            const char *field = comment ? "comment" : "description";
            QTest::addRow("%s: mine kept", field) << comment << "Obora 2"
                                                  << "mine"
                                                  << "Stara\nMoja";
            QTest::addRow("%s: theirs kept", field) << comment << "Obora 2"
                                                    << "theirs"
                                                    << "Obora 2";
            QTest::addRow("%s: theirs cleared, theirs kept", field) << comment << ""
                                                                    << "theirs"
                                                                    << "";
            QTest::addRow("%s: same text, nothing asked", field) << comment << "Stara\nMoja"
                                                                 << ""
                                                                 << "Stara\nMoja";
        }
    }
    void editConflictIsAskedAndTheChoiceStays() {
        QFETCH(bool, comment);
        QFETCH(QString, theirs);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        Session s;
        const int idob = StoreProcedures(s.t.db()).updateObjectTemp(5, 1, "Mucka");
        const int idwyn = addResult(s.t, idob, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 0);
        s.t.exec(QString("update OBIEKTY set OPIS = 'Stara' where IDOB = %1").arg(idob));
        s.t.exec(QString("update WYNIKI set REZC = 'Stara' where IDWYN = %1").arg(idwyn));
        QStringList asked;
        // Replaces the question with a recorder of subject, stored text and the user's text.
        // Answering true keeps the user's text.
        s.commands.setConflictQuestion(
            [&](TextEditDialog::Subject subject, const QString &stored, const QString &mine) {
                asked << QString("%1|%2|%3")
                             .arg(subject == TextEditDialog::Subject::Comment ? "comment" : "description",
                                  stored, mine);
                return answer == "mine";
            });
        whenShown(s.editor, [&] {
            // The other computer's save, committed while the editor is open here.
            QSqlDatabase other = s.t.second();
            QVERIFY(other.transaction());
            QSqlQuery query(other);
            QVERIFY(query.prepare(comment ? "update WYNIKI set REZC = ? where IDWYN = ?"
                                          : "update OBIEKTY set OPIS = ? where IDOB = ?"));
            query.bindValue(0, theirs);
            query.bindValue(1, comment ? idwyn : idob);
            QVERIFY(query.exec());
            query.finish();
            QVERIFY(other.commit());
            // End, Return and 'Moja' turn 'Stara' into 'Stara', a line break and 'Moja'.
            QTest::keyClick(s.editor.Memo1, Qt::Key_End);
            QTest::keyClick(s.editor.Memo1, Qt::Key_Return);
            typeText(s.editor.Memo1, "Moja");
            QTest::mouseClick(s.editor.BitBtn1, Qt::LeftButton);
        });
        // The command reports true in every case, even when the other computer's text is kept.
        QVERIFY(comment ? s.commands.editComment(idwyn, "Stara") : s.commands.editDescription(idob, "Stara"));
        if (answer.isEmpty())
            QVERIFY(asked.isEmpty());
        else
            QCOMPARE(
                asked,
                QStringList{QString("%1|%2|Stara\nMoja").arg(comment ? "comment" : "description", theirs)});
        QCOMPARE((comment ? s.rezc(idwyn) : s.opis(idob)).toString(), expected);
    }

    // A line break counts two, so 120 + 2 + 121 + 2 = 245, the same as 245 plain letters. A letter
    // outside Latin-1 counts one.
    void typingLimit_data() {
        QTest::addColumn<QString>("start");
        // Each starts at 245 counted characters: one more may be typed, then typing stops.
        QTest::newRow("letters") << QString(245, 'a');
        QTest::newRow("line breaks count two") << QString(120, 'a') + "\n" + QString(121, 'b') + "\n";
        QTest::newRow("Polish letters") << QString(245, QChar(0x0142));
    }

    void typingLimit() {
        QFETCH(QString, start);
        TextEditDialog editor;
        editor.prepare(TextEditDialog::Subject::Description, start);
        editor.show();
        QPlainTextEdit *memo = editor.Memo1;

        // At 245 one letter is accepted, giving 246. From then on letters, Return and space are
        // refused.
        QTest::keyClick(memo, 'x');
        QCOMPARE(memo->toPlainText(), start + "x");
        QTest::keyClick(memo, 'y');
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClick(memo, Qt::Key_Space);
        QCOMPARE(memo->toPlainText(), start + "x");

        QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(memo->toPlainText(), start);
        // Typing is refused only once 246 are counted. Return at 245 is therefore taken even
        // though it carries the count past that.
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(memo->toPlainText(), start + "\n");
        // 247 counted now: Backspace still works, anything else is refused.
        QTest::keyClick(memo, 'z');
        QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(memo->toPlainText(), start);
    }

    // Pasting is not held to the 246 typing limit, but storing cuts to 250 characters. Here that
    // is the 246 a's and the first 4 b's.
    void pastePastTheLimitIsStoredCut() {
        Session s;
        const int idob = StoreProcedures(s.t.db()).updateObjectTemp(5, 1, "Mucka");
        const QString typed(246, 'a');
        const QString pasted = QString(10, 'b') + "\n" + QString(100, QChar(0x0436));
        // The editor opens on the text the list shows, which is the stored one.
        s.t.exec(QString("update OBIEKTY set OPIS = '%1' where IDOB = %2").arg(typed).arg(idob));

        whenShown(s.editor, [&] {
            QGuiApplication::clipboard()->setText(pasted);
            // Shortcuts are not typed characters: pasting works past the typing limit.
            QTest::keyClick(s.editor.Memo1, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(s.editor.Memo1->toPlainText(), typed + pasted);
            QTest::mouseClick(s.editor.BitBtn1, Qt::LeftButton);
        });
        QVERIFY(s.commands.editDescription(idob, typed));
        QCOMPARE(s.opis(idob).toString(), (typed + pasted).left(250));
    }

    // Storage cuts at 250 characters of the column, and here a line break counts one. So 125
    // breaks leave room for 125 letters.
    void storedTextIsCutToTheColumn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << QString(250, 'a') << QString(250, 'a');
        QTest::newRow("letters") << QString(300, 'a') << QString(250, 'a');
        QTest::newRow("Cyrillic") << QString(300, QChar(0x0436)) << QString(250, QChar(0x0436));
        QTest::newRow("line breaks count one")
            << QString(125, '\n') + QString(200, 'c') << QString(125, '\n') + QString(125, 'c');
        // A character outside the basic plane is two UTF-16 units but one character of the column.
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        // 249 letters plus the face make 250 characters in 251 UTF-16 units, so only the trailing
        // 'b' is dropped.
        QTest::newRow("astral at the edge") << QString(249, 'a') + face + "b" << QString(249, 'a') + face;
        QTest::newRow("astral throughout") << face.repeated(260) << face.repeated(250);
    }

    // ListDataChanges stores without any dialog, and OPIS and REZC are cut alike.
    void storedTextIsCutToTheColumn() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestDatabase t;
        const int idob = StoreProcedures(t.db()).updateObjectTemp(5, 1, "Mucka");
        const int idwyn = addResult(t, idob, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), 0);
        ListDataChanges editing(t.db());
        editing.storeDescription(idob, text);
        editing.storeComment(idwyn, text);
        QCOMPARE(t.scalarFromSecond(QString("select OPIS from OBIEKTY where IDOB = %1").arg(idob)).toString(),
                 expected);
        QCOMPARE(
            t.scalarFromSecond(QString("select REZC from WYNIKI where IDWYN = %1").arg(idwyn)).toString(),
            expected);
    }

    // The editor moves up or left just enough to end inside the area. 1400 − 503 = 897 and 662 −
    // 252 = 410 are the largest positions, so (1390, 650) becomes (897, 410), while a pointer with
    // room enough keeps its place.
    void placement_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("expected");
        // Client area 1400 x 662 at the screen's origin, editor 503 x 252.
        QTest::newRow("room enough") << QPoint(300, 200) << QPoint(300, 200);
        QTest::newRow("ends exactly at the edges") << QPoint(897, 410) << QPoint(897, 410);
        QTest::newRow("bottom right corner") << QPoint(1390, 650) << QPoint(897, 410);
        QTest::newRow("near the bottom") << QPoint(300, 411) << QPoint(300, 410);
        QTest::newRow("near the right") << QPoint(898, 10) << QPoint(897, 10);
    }

    void placement() {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, expected);
        QCOMPARE(TextEditDialog::placement(pointer, QSize(503, 252), QRect(0, 0, 1400, 662)), expected);
    }

    void editorOpensInsideTheMainWindow() {
        Session s;
        const int idob = StoreProcedures(s.t.db()).updateObjectTemp(5, 1, "Mucka");
        const QPoint origin = s.mainWindow.mapToGlobal(QPoint(0, 0));
        // The pointer sits near the window's bottom right corner, at (1395, 655) from its origin.
        // That pushes the editor to (897, 410) relative to the window.
        QCursor::setPos(origin + QPoint(1395, 655));
        QPoint shownAt;
        whenShown(s.editor, [&] {
            shownAt = s.editor.pos();
            // Rejecting inside the step closes the editor; only its position and size are checked.
            s.editor.reject();
        });
        s.commands.editDescription(idob, QString());
        QCOMPARE(shownAt, origin + QPoint(1400 - 503, 662 - 252));
        QCOMPARE(s.editor.size(), QSize(503, 252));
    }

    void deleteObject_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("ok") << "ok" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("escape") << "escape" << false;
        // Enter right after the question appears lands on Cancel.
        QTest::newRow("enter") << "enter" << false;
    }

    void deleteObject() {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        Session s;
        StoreProcedures sp(s.t.db());
        const int doomed = sp.updateObjectTemp(5, 1, "Mucka");
        const int kept = sp.updateObjectTemp(5, 2, "Krasula");
        const QDateTime when(QDate(2024, 3, 1), QTime(8, 0));
        // The doomed object gets four results, marked, unmarked, null and marked again, and the
        // kept object gets two. Deleting the object takes all four of its own whatever their
        // marks, and none of the others.
        for (const QVariant &mark :
             {QVariant(1), QVariant(0), QVariant(QMetaType(QMetaType::Int)), QVariant(1)})
            addResult(s.t, doomed, when, mark);
        const QList<int> keptResults = {addResult(s.t, kept, when, 1), addResult(s.t, kept, when, 0)};

        whenShown(s.confirmation, [&] {
            QVERIFY(s.confirmation.Label2->isVisible());
            // The object question shows Label2 alone.
            QVERIFY(!s.confirmation.Label1->isVisible());
            if (answer == "ok")
                QTest::mouseClick(s.confirmation.BitBtn1, Qt::LeftButton);
            else if (answer == "cancel")
                QTest::mouseClick(s.confirmation.BitBtn2, Qt::LeftButton);
            else {
                // For Escape and Enter, the focus must already be on Cancel, which is why Enter
                // answers Cancel.
                QCOMPARE(s.confirmation.focusWidget(), s.confirmation.BitBtn2);
                QTest::keyClick(s.confirmation.focusWidget(),
                                answer == "enter" ? Qt::Key_Return : Qt::Key_Escape);
            }
        });
        QCOMPARE(s.commands.deleteObject(doomed), deleted);

        QCOMPARE(keysFromSecond(s.t, "select IDOB from OBIEKTY order by IDOB"),
                 deleted ? QList<int>{kept} : QList<int>({doomed, kept}));
        QCOMPARE(keysFromSecond(s.t, QString("select IDWYN from WYNIKI where IDOB = %1").arg(doomed)).size(),
                 deleted ? 0 : 4);
        QCOMPARE(
            keysFromSecond(s.t, QString("select IDWYN from WYNIKI where IDOB = %1 order by IDWYN").arg(kept)),
            keptResults);
    }

    void deleteMarkedResults_data() {
        // One letter per result of the current object, in list order: 1 and 2 are marks
        // (REZI1 > 0), 0 and n (null) are not.
        QTest::addColumn<QString>("marks");
        QTest::newRow("none marked") << "00n00";
        QTest::newRow("first") << "10000";
        QTest::newRow("middle") << "00100";
        QTest::newRow("last") << "0000n1";
        QTest::newRow("consecutive") << "0111100";
        QTest::newRow("all") << "12111";
        QTest::newRow("alternating and runs") << "1011n0112";
    }

    void deleteMarkedResults() {
        QFETCH(QString, marks);
        Session s;
        StoreProcedures sp(s.t.db());
        const int current = sp.updateObjectTemp(5, 1, "Mucka");
        const int other = sp.updateObjectTemp(5, 2, "Krasula");
        QList<int> expectedKept;
        bool anyMarked = false;
        for (int i = 0; i < marks.size(); ++i) {
            const QChar mark = marks.at(i);
            // A digit becomes that REZI1 value and 'n' becomes a null int. Each result gets its
            // own minute so the list order is fixed.
            const QVariant rezi1 =
                mark == 'n' ? QVariant(QMetaType(QMetaType::Int)) : QVariant(mark.digitValue());
            const int idwyn = addResult(s.t, current, QDateTime(QDate(2024, 3, 1), QTime(8, i)), rezi1);
            if (mark == '0' || mark == 'n')
                expectedKept << idwyn;
            else
                anyMarked = true;
        }
        // Marked results of another object stay.
        const QList<int> otherResults = {addResult(s.t, other, QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 1),
                                         addResult(s.t, other, QDateTime(QDate(2024, 3, 1), QTime(9, 1)), 1)};

        whenShown(s.confirmation, [&] {
            QVERIFY(s.confirmation.Label1->isVisible());
            QVERIFY(!s.confirmation.Label2->isVisible());
            QTest::mouseClick(s.confirmation.BitBtn1, Qt::LeftButton);
        });
        // The command returns true only when at least one result was marked and so deleted.
        QCOMPARE(s.commands.deleteMarkedResults(current), anyMarked);

        QCOMPARE(keysFromSecond(
                     s.t, QString("select IDWYN from WYNIKI where IDOB = %1 order by IDWYN").arg(current)),
                 expectedKept);
        QCOMPARE(keysFromSecond(
                     s.t, QString("select IDWYN from WYNIKI where IDOB = %1 order by IDWYN").arg(other)),
                 otherResults);
    }

    // An object without results, and id 0 for every command, must neither open a dialog nor change
    // any data.
    void deletionsWithoutRowsAskNothing() {
        Session s;
        const int empty = StoreProcedures(s.t.db()).updateObjectTemp(5, 1, "Mucka");
        bool asked = false;
        // If any command showed the confirmation modally, this timer would fire inside it and
        // record it as visible. Otherwise it fires at processEvents below and finds the dialog
        // hidden.
        QTimer::singleShot(0, &s.confirmation, [&] {
            asked = s.confirmation.isVisible();
            s.confirmation.reject();
        });
        QVERIFY(!s.commands.deleteMarkedResults(empty));
        QVERIFY(!s.commands.deleteMarkedResults(0));
        QVERIFY(!s.commands.deleteObject(0));
        QVERIFY(!s.commands.editDescription(0, QString()));
        QVERIFY(!s.commands.editComment(0, QString()));
        QCoreApplication::processEvents();
        QVERIFY(!asked);
        QVERIFY(!s.editor.isVisible());
        QCOMPARE(s.t.scalarFromSecond("select count(*) from OBIEKTY").toInt(), 1);
    }

    // NumerKomunikatu 1 shows Label1, 2 shows Label2, and any other value shows neither.
    void confirmationMessageAndPlace_data() {
        QTest::addColumn<int>("numer");
        QTest::addColumn<bool>("label1");
        QTest::addColumn<bool>("label2");
        QTest::newRow("records") << 1 << true << false;
        QTest::newRow("object") << 2 << false << true;
        QTest::newRow("other") << 0 << false << false;
    }

    void confirmationMessageAndPlace() {
        QFETCH(int, numer);
        QFETCH(bool, label1);
        QFETCH(bool, label2);
        // Small enough for the offscreen screen, which a centred dialog is kept inside.
        QWidget mainWindow;
        mainWindow.setGeometry(60, 40, 640, 400);
        mainWindow.show();
        DeleteConfirmationDialog form(&mainWindow);
        // A message shown before must not linger into the next showing.
        form.NumerKomunikatu = 3 - qBound(1, numer, 2);
        form.show();
        form.hide();
        form.NumerKomunikatu = numer;
        form.show();
        QCOMPARE(form.Label1->isVisible(), label1);
        QCOMPARE(form.Label2->isVisible(), label2);
        QCOMPARE(form.size(), QSize(377, 135));
        // The dialog must be centred on the main window's frame, with one pixel allowed for
        // rounding.
        QVERIFY(qAbs(form.frameGeometry().center().x() - mainWindow.frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(form.frameGeometry().center().y() - mainWindow.frameGeometry().center().y()) <= 1);
    }

    // A range covers the whole of each day from 'from' to 'to'. The same day marks results 2 to 4,
    // the day before as 'from' adds the first, and the next midnight is never included.
    void markByDates_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("before");   // marks of the five results below, in order
        QTest::addColumn<QString>("expected"); // the same after marking
        QTest::addColumn<bool>("refused");
        const QDate day(2024, 3, 10);
        QTest::newRow("equal dates cover the whole day") << day << day << "00000"
                                                         << "01110" << false;
        QTest::newRow("two days") << day.addDays(-1) << day << "00000"
                                  << "11110" << false;
        QTest::newRow("to before from") << day << day.addDays(-1) << "00000"
                                        << "00000" << true;
        // Marking clears the marks outside the range; a reversed range would clear all of them.
        QTest::newRow("to before from keeps the marks") << day << day.addDays(-1) << "10101"
                                                        << "10101" << true;
    }

    void markByDates() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, before);
        QFETCH(QString, expected);
        QFETCH(bool, refused);
        Session s;
        StoreProcedures sp(s.t.db());
        const int idob = sp.updateObjectTemp(5, 1, "Mucka");
        const QDate day(2024, 3, 10);
        // The times lie just before the day, at its start, at midday, at its last millisecond and
        // at the next midnight, so both edges are checked.
        const QList<QDateTime> times = {QDateTime(day.addDays(-1), QTime(23, 59, 59, 999)),
                                        QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(12, 30)),
                                        QDateTime(day, QTime(23, 59, 59, 999)),
                                        QDateTime(day.addDays(1), QTime(0, 0))};
        QList<int> keys;
        for (int i = 0; i < times.size(); ++i)
            keys << addResult(s.t, idob, times[i], QString(before[i]).toInt());

        QString error;
        // A reversed range is refused with a KxError before the QVERIFY is reached, and the marks
        // are left as they were.
        try {
            QVERIFY(s.commands.markByDates(from, to, QStringLiteral("Marking")));
        } catch (const KxError &e) {
            error = e.message();
        }
        QCOMPARE(!error.isEmpty(), refused);

        // REZI1 is read back per result in insertion order and joined into a digit string, to
        // compare with the expected marks.
        QString marks;
        for (int idwyn : keys)
            marks += QString::number(
                s.t.scalarFromSecond(QString("select REZI1 from WYNIKI where IDWYN = %1").arg(idwyn))
                    .toInt());
        QCOMPARE(marks, expected);
    }
};

QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
