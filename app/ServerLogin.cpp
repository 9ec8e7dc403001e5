/*
 * Tries passwords in a fixed order until database.open stops throwing LoginRejected: the
 * environment's, then the stored one, then up to `questions` answers from the ask callback. Each
 * rejection's message becomes `problem`, which is shown with the next question and thrown when the
 * questions run out.
 */
#include "ServerLogin.h"

#include "Database.h"
#include "StoreTexts.h"

ServerLogin::ServerLogin(PasswordStore store, AskPassword ask)
    : store_(std::move(store))
    , ask_(std::move(ask)) {}

namespace {
std::optional<QString> environment(const char *name) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}
} // namespace

std::optional<QString> ServerLogin::environmentUser() {
    return environment("ISC_USER");
}

std::optional<QString> ServerLogin::environmentPassword() {
    return environment("ISC_PASSWORD");
}

bool ServerLogin::open(Database &database, const DatabaseTarget &target, bool remember) {
    QString problem;
    // The environment's password is the run's own: it neither replaces nor forgets the stored one.
    if (const std::optional<QString> given = environmentPassword()) {
        try {
            database.open(target, *given);
            // This password is not saved; the caller's remember flag is returned as it came.
            return remember;
        } catch (const Database::LoginRejected &e) {
            problem = e.message();
        }
    }
    if (const std::optional<QString> remembered = store_.load(target)) {
        try {
            database.open(target, *remembered);
            return true;
        } catch (const Database::LoginRejected &e) {
            // The password was changed on the server: the stored one is of no use any more.
            store_.forget();
            problem = e.message();
        }
    }
    // The message of the latest rejection, from an earlier source too, goes with the first
    // question.
    for (int question = 0; question < questions; ++question) {
        const std::optional<QString> password = ask_(target, problem, remember);
        // A cancelled question ends the whole login at once, even with questions left.
        if (!password)
            throw KxError(StoreTexts::text("noPassword", "No password was given, so the database on the "
                                                         "server %1 was not opened.")
                              .arg(target.host));
        try {
            database.open(target, *password);
        } catch (const Database::LoginRejected &e) {
            problem = e.message();
            continue;
        }
        // The user's latest choice decides: the password is saved, or any stored one is removed.
        if (remember)
            store_.save(target, *password);
        else
            store_.forget();
        return remember;
    }
    // Reached after three rejected answers; carries the last rejection's message.
    throw KxError(problem);
}
