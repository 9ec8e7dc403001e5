#pragma once

#include "DatabaseTarget.h"
#include "PasswordStore.h"

#include <functional>
#include <optional>

class Database;

// Opens a database on a server with the remembered password, or with one the user types in; a
// refused password is asked again a few times. The password lives in the connection for the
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

    // Throws KxError with the last failure, or saying that no password was given. Returns whether
    // the password ended up remembered.
    bool open(Database &database, const DatabaseTarget &target, bool remember);

private:
    PasswordStore store_;
    AskPassword ask_;
};
