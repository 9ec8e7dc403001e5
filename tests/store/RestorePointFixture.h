/*
 * Bulk-fills a Firebird test database for restore point fixtures. One `execute block` does all the
 * inserts inside the server, and one commit publishes them, so a failure leaves nothing behind.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <stdexcept>

// Fills a database with `objects` animals of kind 5 holding `resultsPerObject` results each, in
// one committed transaction, quickly enough for fixtures of a few megabytes.
inline void fillDatabase(QSqlDatabase db, int objects, int resultsPerObject,
                         const QString &namePrefix = "Animal") {
    db.transaction();
    QSqlQuery query(db);
    // Each object `o` gets results `r` from 0 up to `resultsPerObject`. For o = 3 and r = 2 the
    // result is stamped 2*600+3 = 1203 minutes after 2020-01-01 06:00, with DANE2 = (3*37+2*11)
    // mod 2000 = 133. REZI1 alternates 0 and 1.
    const QString block =
        QString(
            "execute block as declare o integer = 0; declare r integer; begin "
            "  while (o < %1) do begin "
            "    insert into OBIEKTY (IDDEV, IDO_INDEV, NAZWA_DEV, OPIS, REZI2) "
            "      values (5, :o, '%3 ' || :o, 'Łaciata, obora 2', 0); "
            "    r = 0; "
            "    while (r < %2) do begin "
            "      insert into WYNIKI (IDOB, DATACZAS, DANE1, DANE2, DANE3, DANE4, REZI1, REZC) "
            "        values (gen_id(GEN_OBIEKTY_ID, 0), dateadd(:r * 600 + :o minute to timestamp "
            "'2020-01-01 06:00'), 0, mod(:o * 37 + :r * 11, 2000), :r, 0, mod(:r, 2), 'komentarz ' || :r); "
            "      r = r + 1; "
            "    end "
            "    o = o + 1; "
            "  end "
            "end")
            .arg(objects)
            .arg(resultsPerObject)
            .arg(namePrefix);
    if (!query.exec(block)) {
        // The message is read before the rollback and rethrown as std::runtime_error.
        const QString error = query.lastError().text();
        db.rollback();
        throw std::runtime_error(error.toStdString());
    }
    // The statement is released before committing the transaction it ran in.
    query.finish();
    db.commit();
}
