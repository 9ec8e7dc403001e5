#pragma once

#include "DatabaseTarget.h"
#include "PasswordStore.h"

#include <functional>
#include <optional>

class Database;

// Opens a database on a server with the password in Firebird's ISC_PASSWORD variable, the
// remembered password, or one the user types in, tried in that order; a refused password is asked
// again a few times. The password lives in the connection for the
// session and is written to the password file only when the user asks for that.
class ServerLogin {
public:
    // Asks for the password. `problem` is empty on the first question and says why the previous
    // password failed afterwards; `remember` comes in as last chosen and goes out as the user's
    // choice. Nothing means the user cancelled.
    using AskPassword = std::function<std::optional<QString>(const DatabaseTarget &target,
                                                             const QString &problem, bool &remember)>;

    static constexpr int questions = 3;

    ServerLogin(PasswordStore store, AskPassword ask);

    // Firebird's own ISC_USER and ISC_PASSWORD variables, when set and not empty.
    static std::optional<QString> environmentUser();
    static std::optional<QString> environmentPassword();

    // Throws KxError with the last failure, or saying that no password was given. Returns whether
    // the password ended up remembered.
    bool open(Database &database, const DatabaseTarget &target, bool remember);

private:
    PasswordStore store_;
    AskPassword ask_;
};
