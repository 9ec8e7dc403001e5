#pragma once

#include <QComboBox>

class LanguageEngine;

// The language selector: the engine's languages with their flags and names. A language
// picked by the user switches the engine and is announced by ChangeLanguage; setting the
// current index from code does neither. The selector follows language changes made through
// the engine.
class LangFlagsCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LangFlagsCombo(LanguageEngine &engine, QWidget *parent = nullptr);

    LanguageEngine &engine() const { return engine_; }

signals:
    // The user picked the language at this item index (the engine has already switched).
    void ChangeLanguage(int itemIndex);

private:
    void fill();
    void userPicked(int itemIndex);

    LanguageEngine &engine_;
};
